#pragma once

#include <microhttpd.h>

#include <string>

namespace ravik::server {

/// Queues an answer of `status` whose body is plain UTF-8 text. `close` has the connection
/// closed after it; `allow` gives the Allow header of a 405.
MHD_Result Respond(MHD_Connection* connection, int status, const std::string& body, bool close = false,
                   const char* allow = nullptr, const char* contentType = nullptr);

/// Queues an answer of the overview pages: `body` of `contentType` under the pages' Content-Security-
/// Policy, as a download named `attachment` when one is given, or a redirect to `location`.
MHD_Result RespondPage(MHD_Connection* connection, int status, const std::string& body, const char* contentType,
                       const std::string& attachment = {}, const char* location = nullptr);

} // namespace ravik::server
