#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "shared/CliPlaces.h"
#include "shared/ExitStatus.h"

namespace ravik::cli {

/// Runs ravik-cli with its arguments (without the program name), writing results to `out`
/// and complaints to `err`. Returns the exit status; an exception that escapes a command is
/// reported on `err` and gives ExitFailure.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// The same with the places of the data server given (the tests' own server and folders).
int runCli(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
