#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/area/AreaSurveys.h"
#include "app/area/SurveyEntry.h"
#include "calibration/PopulationSurvey.h"

namespace ravik {

class Workspace;

// The table "Inventeringar" of the page "Område": the user's entries, the data server's surveys
// of an imported area, and the working folder that keeps the user's surveys of each area between
// sessions.

/// The title of the table's messages.
inline constexpr const char* SurveyMessageCaption = "Inventeringar";

/// "Lägg till": reads the entry and takes it into the table, replacing the user's own survey of
/// the same year and method, and keeps the user's surveys of the area in the working folder. A
/// bad entry, one of a year outside SurveyYearRange, or one without a loaded area, is refused with a Swedish message and nothing is
/// stored. True when the entry was taken.
bool AddSurvey(Workspace& ws, const SurveyEntry& entry);

/// The years a survey of the loaded area may have: from the first year of its data to the season
/// after this year or after its last data year, whichever is later.
std::pair<int, int> SurveyYearRange(const Workspace& ws);

/// "Ta bort": removes row `row` of the table. A row of the user's is also removed from the
/// working folder (a server's survey it hid shows again); a row from the data server is left out
/// for the rest of the session.
void RemoveSurvey(Workspace& ws, int row);

/// The surveys of a freshly imported area: the user's own from the working folder (an unreadable
/// file is told and leaves none) and the data server's answer `server` (its problem is kept in
/// the table's state).
void TakeImportedSurveys(Workspace& ws, int countyCode, int areaNumber, ServerSurveys server);

/// Tells that the survey file at `path` could not be read (`error`) and moves it aside, so that
/// the table written anew later loses nothing of it.
void TellUnreadableSurveyFile(Workspace& ws, const std::string& path, const std::string& error);

/// The surveys of an area opened from a file: those of its sidecar, as the user's own.
void TakeFileSurveys(Workspace& ws, int countyCode, int areaNumber, std::vector<PopulationSurvey> own);

} // namespace ravik
