#pragma once

#include "http/DataServerOptions.h"

#include <microhttpd.h>

#include <string_view>

namespace ravik::server {

/// Answers a request whose head alone is enough to refuse it, and has its connection closed: a
/// request line or head beyond the options' limits (414, 431); a NUL byte in the target (kept in
/// `target` as a NUL) or in a header field, white space before a colon, a field folded onto a
/// second line, two Content-Length fields, no Host (HTTP/1.1) or two (400); a method other than
/// GET and HEAD (405), or an announced body (413). MHD_YES to go on with the request.
MHD_Result RefuseHead(MHD_Connection* connection, std::string_view method, std::string_view version,
                      std::string_view target, const DataServerOptions& options);

} // namespace ravik::server
