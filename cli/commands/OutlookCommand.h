#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "shared/CliPlaces.h"

namespace ravik::cli {

/// `ravik-cli outlook [--area COUNTY/POSITION [--server URL] [--start-year YEAR]] [--runs R]
/// [--years K] [--seed N] [--threshold DENSITY]
/// [--alternative "quota=2.5,calves=50,bulls=0.55[,no-kvotering][,rule=...]"]... [--threads N]
/// [--json]`: R futures of K seasons for each alternative, summarised per season as quantile
/// bands and the risk of falling below the threshold. They start after the first start, or with
/// --area from the area's estimate (imported, replayed and estimated once as ravik-cli estimate
/// does), each from a density drawn from the estimate's ±. A failed import or estimate returns 1,
/// bad arguments 2.
int runOutlook(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
