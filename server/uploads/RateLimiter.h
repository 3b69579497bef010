#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ravik::server {

/// Allows each key (a client address, an installation) `perMinute` events a minute, with a
/// burst of as many: a bucket per key that refills evenly. Keys whose bucket is full again are
/// forgotten, and at most `maxKeys` are tracked: beyond that, new keys are refused until old
/// ones are forgotten, so memory stays bounded whatever clients send. Thread-safe.
class RateLimiter
{
public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(int perMinute, std::size_t maxKeys = 100000);
    /// Takes one event for `key`; false when the key has none left.
    bool allow(std::string_view key, Clock::time_point now = Clock::now());
    /// Keys tracked now.
    std::size_t size() const;

private:
    struct Bucket
    {
        double tokens;
        Clock::time_point updated;
    };
    double refill(Bucket& b, Clock::time_point now) const;
    void forgetFull(Clock::time_point now);

    double m_perMinute;
    std::size_t m_maxKeys;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
    Clock::time_point m_lastSweep{};
};

} // namespace ravik::server
