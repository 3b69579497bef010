#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/LikelihoodSearch.h"

namespace ravik {

class Workspace;

// Ravik's own estimate of an area's population: the likelihood of the area's observations
// given replays of its history, maximised over the starting density, the carrying capacity and
// its trend, with intervals of the last replayed year's density from the likelihood's profile.
// It runs beside the classic estimation from the same saved state and changes nothing of it.

struct LikelihoodEstimateSettings
{
    /// Worker threads; 0: one per core.
    unsigned threads = 0;
    LikelihoodOptions options;
    const std::atomic<bool>* cancel = nullptr;
    LikelihoodProgress progress;
    /// The search's sizes and interval cutoffs (its threads, options, cancel and progress are
    /// the fields above).
    LikelihoodSearchSettings search;
};

struct LikelihoodEstimate
{
    bool ok = false;
    LikelihoodFit fit;
    std::vector<std::string> warnings;
    /// The best settings as the controls take them.
    int densityPosition = 0;
    int capacityPosition = 0;
    double capacityTrend = 0;
    /// The last replayed year's densities of the best replay, and its calendar year.
    double winterDensity = 0;
    double summerDensity = 0;
    int lastYear = 0;
};

/// Estimates from `saved`: a workspace with an area, its start year chosen and its base
/// estimation done, as the classic estimation starts from. `saved` is only read (and may be read
/// by other threads meanwhile). Blocks until done or cancelled.
LikelihoodEstimate EstimateByLikelihood(const Workspace& saved, const LikelihoodEstimateSettings& settings);

/// Puts the estimate's settings into the controls and restarts the replay with them, as the
/// classic estimation does with its best settings at its finish.
void ApplyLikelihoodEstimate(Workspace& ws, const LikelihoodEstimate& estimate);

} // namespace ravik
