#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace ravik::server {

class VerificationQueue;

/// What /metrics reports, in the Prometheus text format: the requests answered with a histogram
/// of their time from the complete head to the end of the answer, and the verifiers' figures
/// (uploads by verdict, the queue's length, the CPU time of the replays). Thread-safe.
class ServerMetrics
{
public:
    /// The upper bounds of the latency histogram's buckets, in seconds.
    static constexpr std::array<double, 12> Bounds{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                   0.1,   0.25,   0.5,   1,    2.5,   10};

    /// One request answered in `latency`.
    void answered(std::chrono::steady_clock::duration latency);
    /// The text of /metrics; `verification` is none when this server replays nothing.
    std::string text(const VerificationQueue* verification) const;

private:
    std::array<std::atomic<std::int64_t>, Bounds.size() + 1> m_buckets{}; ///< the last: above every bound
    std::atomic<std::int64_t> m_microseconds{0};
};

} // namespace ravik::server
