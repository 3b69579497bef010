#pragma once

#include <iosfwd>
#include <string>

#include "outlook/OutlookEngine.h"

namespace ravik {
class Workspace;
}

namespace ravik::cli {

// What `ravik-cli outlook` prints: per alternative and season the quantile bands of the
// futures, the risk of falling below the threshold, and where the futures started.

/// An alternative's hunt options as a nested JSON object: "quota", "calves", "bulls",
/// "kvotering" and "rules".
std::string outlookOptionsJson(const HuntChoice& choice);

/// One quantity's quantiles as a nested JSON object: "p2.5", "p10", "p50", "p90", "p97.5".
std::string outlookBandJson(const OutlookBand& band);

/// The area's estimate the futures start from, as a nested JSON object: its name, start year,
/// method, winter density and ±.
std::string outlookStartJson(const Workspace& ws, double spread, bool likelihood);

/// The result as one JSON object. `start`: the area's estimate (outlookStartJson), or empty when
/// the futures started from the first start. `wall` and `cpu`: the seconds the futures took.
std::string outlookJson(const OutlookResult& result, const OutlookSettings& settings, const std::string& start,
                        double wall, double cpu);

/// The result as a table of text per alternative: the winter density's median and 10-90 % band,
/// the harvest's median and the risk below the threshold.
void writeOutlookText(std::ostream& out, const OutlookResult& result, double densitySpread, double wall);

} // namespace ravik::cli
