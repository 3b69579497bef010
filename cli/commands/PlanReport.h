#pragma once

#include <iosfwd>
#include <string>

#include "outlook/PlanSearch.h"

namespace ravik::cli {

// What `ravik-cli plan` prints.

/// The result as one JSON object: "goal", "best", "largest_at_level" (null when no plan reaches
/// the level), "reachable", "sentence", "curve", "evaluations", "futures", the settings,
/// `start` (outlookStartJson, or empty), "start_density", "wall_s" and "cpu_s".
std::string planJson(const PlanResult& result, const PlanSettings& settings, const std::string& sentence,
                     int firstYear, const std::string& start, double wall, double cpu);

/// The result as text: the sentence, each answer's harvest per class and season, the curve.
void writePlanText(std::ostream& out, const PlanResult& result, const std::string& sentence, int firstYear,
                   double wall);

} // namespace ravik::cli
