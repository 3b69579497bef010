#pragma once

#include <string>

#include "storage/StatisticsFile.h"

namespace ravik {

class Workspace;

// The statistics file "Jaktstat.csv" of the output folder and the three check boxes at the top
// of the page "Jaga" ("Historiska data", "Spara statistik", "Spara biodata").

inline constexpr const char* StatisticsWriteMessage =
    "Kan inte skriva till fil. Kontrollera om filen Jaktstat.csv är öppen i annat program!";

/// The 24 fields of the season just run, joined by ";" (UTF-8).
std::string StatisticsLine(const Workspace& ws);

/// `savetofile2`: forward appends the season just run, backward removes the last line; the
/// first season starts the file anew. A failure leaves the file as it was and tells the user.
void savetofile2(Workspace& ws, StatisticsDirection direction);

/// "Spara statistik" and "Spara biodata" were ticked or cleared.
void chk_saveClick(Workspace& ws);
void chk_biodataClick(Workspace& ws);

/// The mouse went down on "Historiska data", before the box changes: the warnings.
void chk_statsMouseDown(Workspace& ws);
/// A press of the left button on "Historiska data": the warning of chk_statsMouseDown, then the
/// box changes as the click would (the window toggles it only through here).
void chk_statsPress(Workspace& ws);
/// "Historiska data" changed.
void chk_statsClick(Workspace& ws);

} // namespace ravik
