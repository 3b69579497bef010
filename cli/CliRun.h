#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

/// Exit statuses of ravik-cli.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

/// Runs ravik-cli with its arguments (without the program name), writing results to `out`
/// and complaints to `err`. Returns the exit status; an exception that escapes a command is
/// reported on `err` and gives ExitFailure.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
