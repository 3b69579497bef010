#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "shared/CliPlaces.h"

namespace ravik::cli {

/// `ravik-cli plan [--area COUNTY/POSITION [--server URL] [--method M]] --goal LOW-HIGH
/// [--years K] [--min-bull-share B] [--min-calves-per-cow R] [--floor D] [--level P] [--runs R]
/// [--seed N] [--threads N] [--json]`: the harvest plan that reaches the goal with the highest
/// probability, the largest harvest at the level, and the trade-off curve. Bad arguments and
/// goals return 2, a failed import or estimate 1.
int runPlan(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
