#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Workspace.h"
#include "calibration/LikelihoodObjective.h"

namespace ravik {

// One replay of an area's history with chosen settings, run in a workspace of its own from a
// saved state: what the likelihood estimator evaluates. Every trial starts from the same saved
// state with the same hunt seed, so that two trials differ only by their settings.

/// The settings a trial replays with.
struct ReplayTrial
{
    int densityPosition = 0;  // Trk_density: the target winter density in tenths
    int capacityPosition = 0; // Trk_barkraftovrig
    double capacityTrend = 0; // CapacityTrend
    std::uint64_t huntSeed = 1;
};

/// The area's observations and harvest per replayed year, from the start year to the last year
/// with harvest.
std::vector<ObservedYear> ObservedHistory(const Workspace& ws);

/// Replays the history in `ws` from a copy of `saved` with the trial's settings. `folder` is a
/// private folder for the season store the replay writes. Nothing else is written; `ws` holds the
/// replay's end afterwards.
ReplayRun RunTrialReplay(Workspace& ws, const Workspace& saved, const ReplayTrial& trial, const std::string& folder);

} // namespace ravik
