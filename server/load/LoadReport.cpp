/*
 * Summarises a finished load run on standard output, sorting the latencies in place so that
 * percentiles can be read from them.
 */
#include "load/LoadReport.h"

#include <algorithm>
#include <cstdio>

namespace ravik::server::load {

void PrintReport(LoadResult& result, const LoadOptions& options)
{
    std::vector<double>& latencies = result.latencies;
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        if (latencies.empty())
            return 0.0;
        // Takes index floor(p·n), capped at n−1: with 10 latencies, p=0.5 picks the sixth and
        // p=0.99 the last; with no latencies it reports 0.
        const std::size_t i = std::min(latencies.size() - 1, static_cast<std::size_t>(p * latencies.size()));
        return latencies[i];
    };
    std::printf("förfrågningar %zu, fel %lld, tid %.2f s, %.0f förfrågningar/s\n", latencies.size(), result.failures,
                result.elapsed, latencies.size() / result.elapsed);
    std::printf("latens ms: median %.2f, p90 %.2f, p99 %.2f, max %.2f (%s, %lld anslutningar%s)\n", percentile(0.5),
                percentile(0.9), percentile(0.99), latencies.empty() ? 0.0 : latencies.back(), options.script.c_str(),
                options.connections, options.newConnection ? ", ny anslutning per förfrågan" : "");
}

} // namespace ravik::server::load
