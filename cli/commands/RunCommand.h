#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

/// `ravik-cli run [--set CONTROL=POSITION]... [--seed N] [--json]`: starts the model as the
/// program does at its first start and runs it until it has settled; each --set then moves its
/// control in turn as a person would, followed by the run it starts. Prints the model's results.
/// An unknown argument prints `usage` (the program's) and returns 2.
int runModelRun(const std::vector<std::string>& args, const char* usage, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
