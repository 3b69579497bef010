#pragma once

#include "load/LoadOptions.h"

#include <string>
#include <vector>

namespace ravik::server::load {

/// What a run measured: the latency of every request in milliseconds, the requests that failed
/// and the seconds it took.
struct LoadResult
{
    std::vector<double> latencies;
    long long failures = 0;
    double elapsed = 0;
};

/// Sends requests from `options.connections` parallel connections until the time or the
/// number of requests is used up: the `paths` in turn, or uploads of their own for the script
/// uppladdning. A request fails unless it is answered 200 with a body (for an upload, the
/// acknowledgement).
LoadResult RunLoad(const LoadOptions& options, const std::vector<std::string>& paths);

} // namespace ravik::server::load
