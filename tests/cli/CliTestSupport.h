#pragma once

#include "CliRun.h"

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace ravik::cli::test {

struct CliResult
{
    int status;
    std::string out;
    std::string err;
};

/// Runs ravik-cli in this process.
inline CliResult cli(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = runCli(args, out, err);
    return {status, out.str(), err.str()};
}

/// The number under `name` in a JSON text, or -1e300 when there is none.
inline double jsonValue(const std::string& json, const std::string& name)
{
    std::smatch match;
    if (!std::regex_search(json, match, std::regex("\"" + name + "\": ([-0-9.eE+]+)")))
        return -1e300;
    return std::stod(match[1]);
}

} // namespace ravik::cli::test
