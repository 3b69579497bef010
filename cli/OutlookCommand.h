#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

/// `ravik-cli outlook [--runs R] [--years K] [--seed N] [--threshold DENSITY]
/// [--alternative "quota=2.5,calves=50,bulls=0.55[,no-kvotering][,rule=...]"]... [--threads N]
/// [--json]`: R futures of K seasons after the first start for each alternative, summarised
/// per season as quantile bands and the risk of falling below the threshold. Returns the exit
/// status.
int runOutlook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
