#pragma once

#include <string>

namespace ravik::server {

/// A listening socket on `host`:`port` (0 for a free port) with the system's largest backlog,
/// `boundPort` set to the port it is bound to; -1 when no address of `host` could be bound.
int ListenOn(const std::string& host, int port, int& boundPort);

} // namespace ravik::server
