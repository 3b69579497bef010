#pragma once

#include <microhttpd.h>

#include <string>

namespace ravik::server {

/// Queues an answer of `status` whose body is plain UTF-8 text. `close` has the connection
/// closed after it; `allow` gives the Allow header of a 405.
MHD_Result Respond(MHD_Connection* connection, int status, const std::string& body, bool close = false,
                   const char* allow = nullptr, const char* contentType = nullptr);

} // namespace ravik::server
