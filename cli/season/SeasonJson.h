#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ravik {
class Workspace;
}

namespace ravik::cli {

/// The season's results as one JSON object, under their names: harvest, counters, first-week
/// values, quotas, the summer and winter totals, the population and harvest arrays, the
/// calves at foot, "messages" (the texts shown during the season) and "failure" (null or the
/// failure's message). `oneLine` writes it on a single line.
std::string seasonJson(const Workspace& ws, const std::vector<std::string>& messages,
                       const std::optional<std::string>& failure, bool oneLine);

} // namespace ravik::cli
