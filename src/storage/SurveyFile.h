#pragma once

#include <string>
#include <vector>

#include "calibration/PopulationSurvey.h"
#include "storage/Paths.h"

namespace ravik {

// The population surveys of an area on disk: a text file of one "YEAR;DENSITY;CV;METHOD" line a
// survey (SurveyAnswerLine, the data server's own answer format), kept beside a saved area file
// ("Namn.omr" → "Namn.inv") and, per county and area, in the user's data folder, so that the next
// import of the same area finds the surveys the user entered.

/// What reading a survey file found.
enum class SurveyFileResult
{
    Missing,    ///< no such file: no survey
    Read,       ///< read whole
    Unreadable, ///< there, but not a survey list: nothing taken
};

/// The sidecar of an area file: its path with the extension replaced by ".inv" (appended when the
/// name has none).
std::string SurveySidecarPath(const std::string& areaFilePath);

/// Where the user's data folder keeps their surveys of area `areaNumber` of county `countyCode`:
/// "Inventeringar/LÄN-OMRÅDE.inv" inside `paths.Userdata` (never the program's folder). Empty when
/// there is no user data folder.
std::string StoredSurveysPath(const TPaths& paths, int countyCode, int areaNumber);

/// Writes `surveys` to `path`, then each of `notes` as a line of its own after a "#" (what else a
/// sidecar keeps of the area: single lines without a line break), replacing an old file only once
/// the new one is written whole (a temporary file renamed over it), creating its folder when
/// missing. With neither surveys nor notes the file is removed instead, so that no stale list
/// outlives the table. False when it could not be done.
bool WriteSurveyFile(const std::string& path, const std::vector<PopulationSurvey>& surveys,
                     const std::vector<std::string>& notes = {});

/// Reads a survey file into `surveys` (left as it was unless the file is read whole), and its
/// "#" lines, without the "#", into `notes` when given. For an unreadable file `error` gets a
/// Swedish message naming the file and its first bad line.
SurveyFileResult ReadSurveyFile(const std::string& path, std::vector<PopulationSurvey>& surveys, std::string& error,
                                std::vector<std::string>* notes = nullptr);

/// Moves an unreadable survey file out of the way, to "NAME.oläslig" (or "NAME.oläslig2", … when
/// that is taken), so that writing the table anew loses none of it. The new path, or empty when it
/// could not be moved.
std::string SetAsideSurveyFile(const std::string& path);

} // namespace ravik
