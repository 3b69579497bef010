#pragma once

#include <optional>
#include <string>

#include "app/area/AreaStatistics.h"
#include "app/view/AreaControls.h"
#include "areadata/AreaAnswer.h"
#include "areadata/ServerFetch.h"

namespace ravik {

class Workspace;

// The import of a management area from the data server: the area entries of the menu
// "Område", the choice of an area, the parsing of its statistics into the year records and the
// averages, the model settings taken from them, the summary grid of the page "Område", the
// predator chart of the area, and the hunting-area entry of "Teori och Strategi".

/// The message of a failed import.
inline constexpr const char* AreaImportFailure =
    "Fel uppstod då ett område skulle läsas in. Är du ansluten till internet?";
/// The message of a failed area list.
inline constexpr const char* AreaNamesFailure = "Något gick fel då ÄFO-namn skulle läsas in.";

/// Fills the area entries of the menu "Område" from the data server, one request per county.
/// A failure tells the user and ends the loop; the entries added so far stay. Returns true when
/// every list was read.
bool LoadAreaNames(Workspace& ws);

/// The menu entry chosen: its county caption and area caption, and their positions.
TLanAFO ChosenAreaEntry(const Workspace& ws, int countyPosition, int areaPosition);

/// An area's statistics as read and checked, with everything derived from them, before any of
/// it is taken into the session.
struct ImportedArea
{
    AreaAnswer answer;
    AreaAverages StartAverages;
    AreaAverages RecentAverages;
};

/// Requests and reads an area's statistics (county code, position of the area in its county's
/// list). Nothing in the session changes; nothing is returned when no answer came, the answer
/// cannot be read, or the model cannot be set from it (a land or hunting area of 0).
std::optional<ImportedArea> ReadAreaStatistics(Workspace& ws, std::optional<int> countyCode, int position,
                                               const MortalitySettings& m);

/// Takes a read area into the session: the year records, header and averages, the model
/// settings and controls, the summary grid, the predator chart, "Historiska data" and
/// `AreaLoaded`.
void ApplyAreaStatistics(Workspace& ws, const ImportedArea& area);

/// The two together; false when the area could not be read (the session is unchanged then).
bool LoadAreaStatistics(Workspace& ws, std::optional<int> countyCode, int position, const MortalitySettings& m);

/// Choosing area entry `areaPosition` of county entry `countyPosition` of the menu "Område":
/// reads the area, and only when the whole answer could be read resets the simulation, takes
/// the area in, prepares the start-year list and hands over to the start-year selection. A
/// failed import tells the user and leaves the session as it was.
void NyttOmrade(Workspace& ws, int countyPosition, int areaPosition);

/// The summary grid of the page "Område" from the recent averages.
void FillAreaGrid(Workspace& ws);

/// "Jaktareal": asks for the hunting area in hectares (2000 at least) and sets the land use of
/// a plain forest area of that size.
void btn_jaktarealClick(Workspace& ws);

/// While an area is loaded: the observed series of the reproduction chart and the menu item
/// "Foder och älgbonitet".
void ShowObservedSeries(Workspace& ws);

/// Connects the area import to the window: the menu's construction, the area entries, the
/// start-year list and "Jaktareal". Called once by the Workspace.
void WireAreaImport(Workspace& ws);

} // namespace ravik
