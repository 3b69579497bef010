#pragma once

#include <string>
#include <vector>

#include "calibration/LikelihoodObjective.h"
#include "calibration/LikelihoodSearch.h"

namespace ravik {

// Where an area's data cannot carry a likelihood estimate, the estimate says so in words
// instead of printing a number as if it were sound.

/// The fewest years of moose seen per hunter hour an estimate should rest on.
inline constexpr int MinObservationYears = 6;
/// The smallest hunting area (hectares) whose observations are counted as reliable.
inline constexpr double MinHuntingAreaHa = 10000;

/// The warnings for an estimate from `observed` on a hunting area of `huntingAreaHa`: too few
/// years of observations, too small an area, observations that stay flat while the harvest
/// changes strongly, and a 95 % interval more than 1.2 times as wide as the estimate. Swedish
/// texts, in that order.
std::vector<std::string> LikelihoodWarnings(const std::vector<ObservedYear>& observed, double huntingAreaHa,
                                            const LikelihoodFit& fit);

} // namespace ravik
