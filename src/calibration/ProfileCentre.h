#pragma once

#include <optional>
#include <vector>

#include "calibration/LikelihoodSearch.h"

namespace ravik {

// The likelihood's estimate of the last year's density. The hunt's chance makes the likelihood
// rough on the scale of a few per cent of the density, so the single lowest trial lands anywhere
// within that roughness, and another hunt seed moves it there: by up to 5 % on the realistic
// areas. The profile as a whole moves far less. So the estimate is read from the profile's shape:
// a parabola fitted to the profile's lower edge near its minimum, and of the trials that fit as
// well as the lowest, the one nearest the parabola's vertex. The estimate stays a trial the
// replay ran, so that continuing from its settings shows the population it reports.

/// The vertex of the parabola fitted to the profile's lower edge: log winter density of the last
/// year against the negative log-likelihood, over the trials whose twice the fall below
/// `lowestNll` is within `cutoff`; the lower edge is the lowest trial in each bin of `binWidth`
/// on the log scale. None where fewer than three bins hold a trial, the parabola opens
/// downwards or its vertex lies outside the bins.
std::optional<double> ProfileCentre(const std::vector<EvaluatedTrial>& trials, double lowestNll, double cutoff,
                                    double binWidth);

/// The estimate: of the feasible trials whose twice the fall below `lowestNll` is within
/// `tieCutoff`, the one whose last winter density is nearest the profile's centre (see
/// ProfileCentre for `cutoff` and `binWidth`); the lowest trial where the profile has no centre.
EvaluatedTrial CentralTrial(const std::vector<EvaluatedTrial>& trials, double lowestNll, double cutoff,
                            double binWidth, double tieCutoff);

} // namespace ravik
