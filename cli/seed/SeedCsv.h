#pragma once

#include <vector>

#include "seed/SeedGenerator.h"
#include "seed/SeedRecords.h"

namespace ravik::cli::seed {

/// The three files of the simulated areas: per county its whole-county entry (the county's areas
/// added up), then its areas by number; the whole country last.
SeedFiles writeSeedFiles(const std::vector<AreaResult>& results);

} // namespace ravik::cli::seed
