#pragma once

#include "http/DataServerOptions.h"

namespace ravik::server {

/// ravik-dataserver serving: opens the database and the listening socket and serves until
/// SIGINT or SIGTERM, notes and failures going to standard error. Returns the exit code.
int RunServer(DataServerOptions options);

} // namespace ravik::server
