#pragma once

#include "app/estimation/LikelihoodEstimation.h"
#include "app/state/LikelihoodState.h"

namespace ravik {

class Workspace;

// Which likelihood estimate belongs to the session as it is now, and whether one is on its way.

/// Whether a likelihood estimate is on its way.
bool LikelihoodRunning(const Workspace& ws);

/// The area, start year and history the session has now.
EstimateOwner CurrentEstimateOwner(const Workspace& ws);

/// The latest likelihood estimate when it is sound and belongs to the area as it is now.
const LikelihoodEstimate* CurrentLikelihoodEstimate(const Workspace& ws);

} // namespace ravik
