#pragma once

#include "model/ModelState.h"

namespace ravik {

// The population the model settles to under its harvest controller, found without the
// controller's long run: the yearly step is iterated with the harvest rate and the bull-share
// correction solved for the targets (the winter density and the summer bull share), the
// population held at the target density while its age structure converges. A plain function of
// the model state: no timer, workspace or random number, the same answer on any thread.

struct SettleOptions
{
    /// The largest relative change per year of the winter population (by age, against the
    /// total), of its growth and of the summer bull share that counts as settled. At 1e-4 the
    /// likelihood's estimates moved by up to 12 %; at 1e-7 a settled state lies within a few
    /// tenths of a per cent of the long run's.
    double tolerance = 1e-7;
    /// Years after which the search gives up.
    int maxYears = 3000;
};

struct SettleResult
{
    bool settled = false; // within the tolerance
    bool failed = false;  // a yearly step failed or the population died out
    int years = 0;
};

/// Settles `m` in place. Reads the targets (TargetWinterDensity, BullShareGoal), the area, the
/// rates and the population it starts from; HarvestRate and BullShareAdjust are the first guesses
/// (a state settled for nearby settings is a good start). Where even no harvest leaves the
/// population below its target, or the largest harvest the controller allows above it, the
/// population settles at that harvest as the long run would. A search that runs out of years
/// leaves the state it reached (not `settled`, not `failed`).
SettleResult SettleModel(ModelState& m, const SettleOptions& options = {});

} // namespace ravik
