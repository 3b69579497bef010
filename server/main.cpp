// ravik-dataserver: the data server of Ravik, answering the program's requests for area names,
// area statistics, population surveys and stored calibrations and keeping the calibrations it
// uploads.

#include "commands/AdminCommand.h"
#include "commands/CommandLine.h"
#include "commands/CopyCommand.h"
#include "commands/DefaultPaths.h"
#include "commands/ImportCommand.h"
#include "commands/ServeCommand.h"

#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace ravik::server;
    if (argc > 1 && std::string(argv[1]) == "admin")
        return RunAdmin({argv + 2, argv + argc}, DefaultDatabase);
    CommandLine commandLine;
    commandLine.server.seedDirectory = DefaultSeedDirectory();
    commandLine.server.databasePath.clear();
    if (const std::optional<int> exitCode = ParseCommandLine({argv + 1, argv + argc}, commandLine))
        return *exitCode;
    DataServerOptions& options = commandLine.server;
    if (options.databasePath.empty())
        options.databasePath = DefaultDatabase();
    if (!commandLine.imports.empty() || !commandLine.surveyImports.empty())
        return RunImport(options.databasePath, commandLine.imports, commandLine.surveyImports);
    if (!commandLine.copyTo.empty())
        return RunCopy(options.databasePath, commandLine.copyTo);
    return RunServer(options, commandLine.accessLog);
}
