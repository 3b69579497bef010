#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ravik::server {

class VerificationQueue;

/// What /metrics reports, in the Prometheus text format (version 0.0.4): the requests answered,
/// by status and with a histogram of their time from the complete head to the end of the answer,
/// the requests refused by reason, the database failures, and the verifiers' figures (uploads by
/// verdict, the queue by state, the CPU time of the replays). Thread-safe.
class ServerMetrics
{
public:
    /// The upper bounds of the latency histogram's buckets, in seconds.
    static constexpr std::array<double, 12> Bounds{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                   0.1,   0.25,   0.5,   1,    2.5,   10};
    /// Why requests are refused: a malformed parameter, an unknown area or script, a wrong key,
    /// a banned uploader, the upload limit, the bounds of the replay queue, a refused head, an
    /// address that is none.
    static constexpr std::array<std::string_view, 8> Reasons{"invalid",  "not_found",  "forbidden",    "banned",
                                                             "rate_limit", "queue_full", "request_head", "address"};
    /// The Content-Type of the text.
    static constexpr const char* ContentType = "text/plain; version=0.0.4; charset=utf-8";

    /// One request answered with `status` in `latency`.
    void answered(std::chrono::steady_clock::duration latency, int status);
    /// One request refused for `reason` (one of Reasons; others are not counted).
    void refused(std::string_view reason);
    /// The text of /metrics; `verification` is none when this server replays nothing.
    std::string text(const VerificationQueue* verification, std::int64_t databaseErrors) const;

private:
    std::array<std::atomic<std::int64_t>, Bounds.size() + 1> m_buckets{}; ///< the last: above every bound
    std::atomic<std::int64_t> m_microseconds{0};
    std::array<std::atomic<std::int64_t>, 600> m_statuses{};
    std::array<std::atomic<std::int64_t>, Reasons.size()> m_refusals{};
};

} // namespace ravik::server
