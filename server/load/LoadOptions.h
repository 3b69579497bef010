#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ravik::server::load {

/// What the load generator sends, to which port, from how many connections, for how long.
struct LoadOptions
{
    long long port = 8087;
    long long connections = 32;
    long long seconds = 10;
    long long maxRequests = 1000000;
    bool newConnection = false;        ///< a new connection for every request
    std::string script = "statistik"; ///< statistik, omraden or uppladdning
};

/// Reads the arguments after the program's name into `options`. Returns the exit code when the
/// program ends here: 0 after printing the usage for --help, 2 after reporting a bad argument
/// on standard error; nothing when it goes on.
std::optional<int> ParseLoadOptions(const std::vector<std::string>& args, LoadOptions& options);

} // namespace ravik::server::load
