#pragma once

#include "load/LoadOptions.h"
#include "load/LoadRun.h"

namespace ravik::server::load {

/// Prints the rate and the latencies' median, 90th and 99th percentiles and maximum of a run
/// (sorting its latencies).
void PrintReport(LoadResult& result, const LoadOptions& options);

} // namespace ravik::server::load
