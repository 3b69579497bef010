#pragma once

#include "http/DataServerOptions.h"

#include <string>

namespace ravik::server {

/// ravik-dataserver serving: opens the database and the listening socket and serves until
/// SIGINT or SIGTERM, notes and failures going to standard error as timestamped lines with their
/// level, one line per answered request to `accessLog` when it is given. Returns the exit code.
int RunServer(DataServerOptions options, const std::string& accessLog = {});

} // namespace ravik::server
