#pragma once

#include "model/ModelState.h"
#include "seed/AreaPlan.h"

namespace ravik::cli::seed {

/// Finds the harvest rate that holds the area at `density` (or at 80 % of what it carries
/// unhunted, when that is lower) and leaves the model settled there. Returns the rate.
double settleArea(ModelState& m, const AreaPlan& p, double density);

} // namespace ravik::cli::seed
