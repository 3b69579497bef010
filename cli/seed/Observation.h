#pragma once

#include <array>

#include "model/ModelState.h"
#include "seed/AreaPlan.h"
#include "seed/SeedGenerator.h"
#include "seed/SeedRandom.h"
#include "seed/SeedRecords.h"

namespace ravik::cli::seed {

/// What the county board reports of an area's simulated year: the harvest by class, the hunters'
/// observations with sampling noise (harder: two and a half times as much, and moose seen per
/// hour that saturate; realistic: each area's own observation model and noise levels), the young forest, the registered area, slaughter weights, the traffic
/// kills and the predators. Draws from `r`.
YearRecord observe(const ModelState& m, const AreaPlan& p, int year, double youngHa,
                   const std::array<long long, 4>& traffic, SeedRandom& r, const SeedOptions& options);

} // namespace ravik::cli::seed
