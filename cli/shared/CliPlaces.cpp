/*
 * Builds the default places from the running program's own path, which it reads from Linux's
 * /proc/self/exe.
 */
#include "shared/CliPlaces.h"

#include "areadata/LocalDataServer.h"
#include "areadata/ServerClient.h"

#include <filesystem>
#include <system_error>

namespace ravik::cli {

CliPlaces DefaultCliPlaces()
{
    CliPlaces places;
    places.defaultServer = DefaultDataServerBaseUrl();
    places.dataFolder = UserDataFolder();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, there are no server programs to start.
    if (ec)
        return places;
    // Candidates beside the program come first, the build-tree path last.
    places.serverPrograms = DataServerCandidates(exe.parent_path().string());
    // The build tree: build/cli/ravik-cli beside build/server/ravik-dataserver.
    places.serverPrograms.push_back((exe.parent_path().parent_path() / "server" / "ravik-dataserver").string());
    return places;
}

} // namespace ravik::cli
