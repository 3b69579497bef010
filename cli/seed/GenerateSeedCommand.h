#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

/// `ravik-cli generate-seed [--areas FILE] [--out DIR] [--seed N] [--harder]`: reads the source list,
/// generates the seed data and writes areas.csv, statistics.csv and ground_truth.csv into DIR.
int runGenerateSeed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
