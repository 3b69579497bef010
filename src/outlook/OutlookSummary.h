#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "outlook/OutlookEngine.h"

namespace ravik {

/// The value below which a share `p` (0..1) of `sorted` lies, interpolated linearly between
/// neighbouring order statistics; 0 for no values.
double Quantile(const std::vector<double>& sorted, double p);

/// The seasons of every future of one alternative (futures[f][season]) as bands and risks.
std::vector<OutlookSeason> SummariseFutures(const std::vector<std::vector<FutureSeason>>& futures, double threshold,
                                            const std::optional<std::pair<double, double>>& goalInterval);

} // namespace ravik
