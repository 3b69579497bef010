#pragma once

#include <string>

namespace ravik::server {

/// ravik-dataserver --copy-to: copies every table of `from` into the empty database `to`.
/// Reports on standard output, or the failure on standard error; returns the exit code.
int RunCopy(const std::string& from, const std::string& to);

} // namespace ravik::server
