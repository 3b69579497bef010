#pragma once

#include <string>
#include <vector>

#include "seed/SeedRecords.h"

namespace ravik::cli::seed {

/// Adds up areas into a county or the whole country: counts are summed, survey values averaged
/// with the hunting effort (registered area) and the number of moose seen as weights, slaughter
/// weights with the animals weighed.
AreaResult aggregate(const std::vector<const AreaResult*>& parts, int county, const std::string& countyName,
                     const std::string& name);

} // namespace ravik::cli::seed
