#pragma once

#include <string>
#include <vector>

namespace ravik::server {

/// ravik-dataserver --import and --import-surveys: reads areas, statistics and surveys files
/// (`surveyFiles` must be surveys files) into `database` (replacing rows with the same key), all
/// or nothing. Reports on standard output, or every problem on standard error; returns the exit
/// code.
int RunImport(const std::string& database, const std::vector<std::string>& files,
              const std::vector<std::string>& surveyFiles = {});

} // namespace ravik::server
