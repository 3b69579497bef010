#pragma once

#include "http/DataServerOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace ravik::server {

/// What ravik-dataserver is asked to do: serve with `server`'s options, or read `imports` (data
/// files of any kind) and `surveyImports` (surveys files only) into its database, or copy its
/// database to `copyTo`.
struct CommandLine
{
    DataServerOptions server;
    std::vector<std::string> imports;
    std::vector<std::string> surveyImports;
    std::string copyTo;
    /// The file the access log is appended to (empty: none).
    std::string accessLog;
};

/// Reads the arguments after the program's name into `commandLine`. Returns the exit code when
/// the program ends here: 0 after printing the usage for --help, 2 after reporting a bad
/// argument on standard error; nothing when it goes on.
/// `--max-connections-per-address` when not given: SafeConnectionsPerAddress for a server
/// listening beyond loopback that does not trust X-Forwarded-For, else 0 (no limit of its own).
std::optional<int> ParseCommandLine(const std::vector<std::string>& args, CommandLine& commandLine);

/// The connections one client address may hold by default on a server facing clients directly.
constexpr int SafeConnectionsPerAddress = 256;

/// Whether `address` (as --listen takes it) is this machine's loopback.
bool IsLoopbackAddress(const std::string& address);

} // namespace ravik::server
