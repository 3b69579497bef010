// ravik-dataserver-load: the load generator of the data server, for measuring it. It puts a
// bounded load on a data server on this machine: it asks for area statistics (raviksql.php)
// over every area the server lists, for the area lists (ravikAFOsql.php) or sends uploads
// (hr2sql.php), from a number of parallel connections, for a fixed time or number of requests,
// and reports the rate and the latencies. It only talks to the loopback interface.

#include "load/LoadOptions.h"
#include "load/LoadReport.h"
#include "load/LoadRun.h"
#include "load/LoadTargets.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace ravik::server::load;
    LoadOptions options;
    if (const std::optional<int> exitCode = ParseLoadOptions({argv + 1, argv + argc}, options))
        return *exitCode;
    const std::vector<std::string> paths = AreaPaths(static_cast<int>(options.port), options.script);
    if (paths.empty()) {
        std::cerr << "Ingen dataserver svarar på 127.0.0.1:" << options.port << ".\n";
        return 1;
    }
    LoadResult result = RunLoad(options, paths);
    PrintReport(result, options);
    return result.failures == 0 ? 0 : 1;
}
