#pragma once

#include <string>

#include "storage/AreaFile.h"

namespace ravik {

class Workspace;

// "Spara område" and "Öppna område" of the menu "Arkiv": an area with its estimate, model
// state and predator series is kept in a file and opened again without the data server.

/// The live state an area file is written from and read into.
AreaFileState AreaFileStateOf(Workspace& ws);

/// Saves the area to `path`: stores the control positions, puts the density and carrying
/// capacity in force into the start year's record as its calibration, and writes the file and,
/// beside it, the table "Inventeringar" ("Namn.omr" → "Namn.inv"; an old one is removed when the
/// table is empty). False (and the user told) when either could not be written.
bool SaveAreaFileOf(Workspace& ws, const std::string& path);

/// Opens an area file and starts the replay of its history, as "Öppna område" does after its
/// dialog; the surveys of its sidecar fill the table "Inventeringar" (an unreadable sidecar is
/// told and set aside, and the area opens without surveys). A file that cannot be read whole changes nothing (a missing one silently, any other
/// with the message) and gives false.
bool OpenAreaFile(Workspace& ws, const std::string& path);

/// Brings the page "Område", the start-year list and the predator chart in line with a freshly
/// read area.
void RefreshAreaDisplay(Workspace& ws);

/// The menu items: each shows its dialog in the remembered area folder.
void SparaOmradeClick(Workspace& ws);
void OppnaOmradeClick(Workspace& ws);

} // namespace ravik
