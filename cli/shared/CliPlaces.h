#pragma once

#include <string>
#include <vector>

namespace ravik::cli {

/// Where ravik-cli finds its data when no --server is given: the default server address, the
/// bundled data server programs to start when nothing answers there (nearest first), and the
/// folder for that server's database and log. The tests give their own.
struct CliPlaces
{
    std::string defaultServer;
    std::vector<std::string> serverPrograms;
    std::string dataFolder;
};

/// The places of this process: the program's default address, ravik-dataserver beside
/// ravik-cli (an installation's /usr/bin) or in the build tree's server folder, and the user's
/// data folder (as the window's).
CliPlaces DefaultCliPlaces();

} // namespace ravik::cli
