#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "shared/ExitStatus.h"

namespace ravik::cli {

/// Runs ravik-cli with its arguments (without the program name), writing results to `out`
/// and complaints to `err`. Returns the exit status; an exception that escapes a command is
/// reported on `err` and gives ExitFailure.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
