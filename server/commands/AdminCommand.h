#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ravik::server {

/// `ravik-dataserver admin [--db DB] list LÄN/OMRÅDE|refused|recent`, `pin LÄN/OMRÅDE STARTÅR ID`,
/// `unpin LÄN/OMRÅDE STARTÅR`, `revoke ID`, `ban|unban INSTALLATION|ADRESS|NÄT`, `bans`: the
/// official's view of the uploads and the calibration served. `args` are the arguments after
/// "admin"; `defaultDatabase` gives the database without --db (asked only when one is opened).
/// `--help` prints the usage and opens nothing. Returns the exit status (0 done, 1 refused or a
/// database failure, 2 bad arguments).
int RunAdmin(const std::vector<std::string>& args, const std::function<std::string()>& defaultDatabase);

} // namespace ravik::server
