#pragma once

#include <optional>
#include <string>
#include <vector>

#include "area/AreaReplay.h"

namespace ravik {
class Workspace;
}

namespace ravik::cli {

/// The imported area and its replay as one JSON object: the header, the yearly records, the start
/// years, the averages, the model settings the replay ran with, one entry per replayed season
/// and "failure" (null or the import's failure).
std::string areaResultJson(const Workspace& ws, const std::vector<ReplayedSeason>& replay,
                           const std::optional<std::string>& failure);

/// The area, its start year and one line per replayed season, as text.
std::string areaSummary(const Workspace& ws, const std::vector<ReplayedSeason>& replay);

} // namespace ravik::cli
