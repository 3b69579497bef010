#pragma once

#include <string>
#include <vector>

namespace ravik::server::load {

/// The requests to send from the area lists of every county the server on 127.0.0.1:`port`
/// answers for: the lists themselves for `script` omraden, else the statistics of every listed
/// area. Empty when no server answers.
std::vector<std::string> AreaPaths(int port, const std::string& script);

/// Request `n` of connection `worker` for uploads.
std::string UploadPath(long long worker, long long n);

} // namespace ravik::server::load
