/*
 * Drives a load test with one thread and one HTTP client per connection, all sharing an atomic
 * request budget, a deadline and a failure counter. Each thread keeps its latencies locally and
 * appends them to the result under a mutex when it ends, so each thread takes the lock only once.
 */
#include "load/LoadRun.h"

#include "load/LoadTargets.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace ravik::server::load {

LoadResult RunLoad(const LoadOptions& options, const std::vector<std::string>& paths)
{
    const bool uploads = options.script == "uppladdning";
    std::atomic<long long> issued{0};
    std::atomic<long long> failures{0};
    std::mutex merge;
    LoadResult result;
    std::vector<double>& latencies = result.latencies;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(options.seconds);
    std::vector<std::thread> workers;
    for (long long w = 0; w < options.connections; ++w) {
        workers.emplace_back([&, w] {
            std::vector<double> mine;
            httplib::Client client("127.0.0.1", static_cast<int>(options.port));
            client.set_keep_alive(!options.newConnection);
            client.set_connection_timeout(5);
            client.set_read_timeout(30);
            // Staggers each worker's starting point: worker 3 begins at path 21, modulo the path
            // count.
            std::size_t next = static_cast<std::size_t>(w) * 7;
            // The deadline is checked before a slot is taken, and fetch_add claims a slot before
            // comparing, so all workers together start at most maxRequests requests.
            for (long long n = 0; std::chrono::steady_clock::now() < deadline && issued.fetch_add(1) < options.maxRequests;
                 ++n) {
                const std::string path = uploads ? UploadPath(w, n) : paths[next++ % paths.size()];
                const auto t0 = std::chrono::steady_clock::now();
                const httplib::Result r = client.Get(path.c_str());
                const auto t1 = std::chrono::steady_clock::now();
                if (!r || r->status != 200 || r->body.empty() || (uploads && r->body != "Registrerat"))
                    failures.fetch_add(1);
                // Failed requests still add their latency.
                mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
            std::lock_guard<std::mutex> lock(merge);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& t : workers)
        t.join();
    // Measured after all joins, so it includes requests that were still running at the deadline.
    result.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.failures = failures.load();
    return result;
}

} // namespace ravik::server::load
