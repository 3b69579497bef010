#pragma once

#include <string>
#include <vector>

namespace ravik::server {

/// `ravik-dataserver admin [--db DB] list LÄN/OMRÅDE|refused|recent`, `pin LÄN/OMRÅDE STARTÅR ID`,
/// `revoke ID`, `ban INSTALLATION|ADRESS`: the official's view of the uploads and the calibration
/// served. `args` are the arguments after "admin"; `defaultDatabase` is used without --db. Returns
/// the exit status (0 done, 1 refused or a database failure, 2 bad arguments).
int RunAdmin(const std::vector<std::string>& args, const std::string& defaultDatabase);

} // namespace ravik::server
