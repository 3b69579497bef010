#pragma once

#include "http/DataServerOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace ravik::server {

/// What ravik-dataserver is asked to do: serve with `server`'s options, or read `imports` into
/// its database, or copy its database to `copyTo`.
struct CommandLine
{
    DataServerOptions server;
    std::vector<std::string> imports;
    std::string copyTo;
};

/// Reads the arguments after the program's name into `commandLine`. Returns the exit code when
/// the program ends here: 0 after printing the usage for --help, 2 after reporting a bad
/// argument on standard error; nothing when it goes on.
std::optional<int> ParseCommandLine(const std::vector<std::string>& args, CommandLine& commandLine);

} // namespace ravik::server
