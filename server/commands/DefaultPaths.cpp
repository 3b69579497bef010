#include "commands/DefaultPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef RAVIK_SERVER_SEED_DIR
#define RAVIK_SERVER_SEED_DIR ""
#endif

namespace ravik::server {

// The database of a desktop installation lives with the user's data, not in whatever folder the
// server happens to be started from.
std::string DefaultDatabase()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path dir = xdg && *xdg ? std::filesystem::path(xdg)
                                : home && *home ? std::filesystem::path(home) / ".local" / "share"
                                                : std::filesystem::current_path();
    dir /= "ravik";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / "dataserver.sqlite").string();
}

// The seed data of a new database: beside an installed program in ../share/ravik/data, else the
// source tree's server/data that a build from source was configured with.
std::string DefaultSeedDirectory()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "ravik" / "data";
        if (std::filesystem::is_regular_file(installed / "areas.csv", ec))
            return installed.string();
    }
    return RAVIK_SERVER_SEED_DIR;
}

} // namespace ravik::server
