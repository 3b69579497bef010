#pragma once

#include <vector>

#include "calibration/LikelihoodObjective.h"
#include "model/ModelState.h"

namespace ravik {

// The likelihood's replay of an area's history: the seasons of the window's replay (summer,
// hunt, winter) with the hunt's random choices replaced by what they take on average, so that
// a replay is a smooth, plain function of its settings. The recorded harvest is removed where
// the hunt would find it: bulls in proportion to their numbers by age; calves from the cows that
// lead them; cows only from the females met without a calf, to which a mother whose single calf
// was shot is added in part (the hunt meets her again, calf-less, later in the season). Counts
// stay unrounded: rounded calves make the likelihood a fine staircase that a local search stalls
// on. No timer, workspace or random number.

/// What one season of the history takes from the population and what it runs under.
struct HistorySeason
{
    double bulls = 0, cows = 0, calves = 0; // the recorded harvest
    double trafficBulls = 0, trafficCows = 0, trafficCalves = 0;
    double wolfKills = 0, bearKills = 0; // moose killed by wolves, calves by bears
    /// The carrying capacity of the season, moose per 1000 ha (CurrentCarryingCapacity).
    double capacity = 0;
};

/// The share of the mothers whose single calf was shot that the hunt goes on to shoot as
/// calf-less cows, as a share of the calf-less females met: a mother that loses her calf joins
/// them only for the rest of the season, and the hunt meets most of the cows it shoots before.
inline constexpr double OrphanedMotherWeight = 0.2;

/// Replays `seasons` from the settled state `m` (which it changes into the replay's end) and
/// returns the year values the likelihood compares. A season that finds too few animals for
/// its harvest takes what it finds (the likelihood's harvest term counts the rest); a replay
/// whose winter population dies out, or whose step meets an arithmetic fault, is not complete.
ReplayRun ReplayHistory(ModelState& m, const std::vector<HistorySeason>& seasons);

/// The year values the likelihood compares, as `m` holds them after a season.
SimulatedYear SeasonYearValues(const ModelState& m);

/// One season alone, on `m` after the seasons before it (the replay's step; exposed to be
/// compared with the window's season). Throws ArithmeticFault as the window's season does.
SimulatedYear ReplaySeason(ModelState& m, const HistorySeason& season);

} // namespace ravik
