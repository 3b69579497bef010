#pragma once

#include "http/DataServerOptions.h"

#include <microhttpd.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ravik::server {

/// The answer to a head refused for itself; its connection is closed after it.
struct HeadRefusal
{
    int status;
    std::string body;
    const char* allow = nullptr; ///< the Allow header of a 405
};

/// Hides a Content-Length whose value is not a plain number from the library, which would answer
/// it itself, and with its answer's head twice (0.9.75, Debian 12): the field's name in the
/// library's read buffer is changed, so that the library sees no length and the server refuses
/// the request with one answer. `fields` is where the header fields start (after the request
/// line); the buffer is read up to the empty line that ends the head, at most `limit` bytes, and
/// left alone when that line is not there (a NUL first: the head has not fully arrived).
/// Returns 400 for a value that is not a number (`abc`, `-1`, `+5`, `0x10`, empty), 413 for a
/// number too large for 64 bits, 0 when every Content-Length is a plain number.
int DefuseContentLength(char* fields, std::size_t limit);

/// The answer to a request whose head alone is enough to refuse it: a
/// request line or head beyond the options' limits (414, 431); a NUL byte in the target (kept in
/// `target` as a NUL) or in a header field, white space before a colon, a field folded onto a
/// second line, two Content-Length fields, no Host (HTTP/1.1) or two (400); a method other than
/// GET and HEAD (405), an announced body (413), or `badContentLength` (DefuseContentLength).
/// Nothing to go on with the request.
std::optional<HeadRefusal> RefuseHead(MHD_Connection* connection, std::string_view method, std::string_view version,
                                     std::string_view target, const DataServerOptions& options,
                                     int badContentLength = 0);

} // namespace ravik::server
