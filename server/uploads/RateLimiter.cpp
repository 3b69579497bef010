/*
 * Keeps a token bucket per key in one map under a mutex. allow refills the key's bucket from the
 * time since its last update, then takes one token. Periodic sweeps erase the buckets that are
 * full again.
 */
#include "uploads/RateLimiter.h"

#include <algorithm>

namespace ravik::server {

// Both limits are raised to at least 1.
RateLimiter::RateLimiter(int perMinute, std::size_t maxKeys)
    : m_perMinute(std::max(1, perMinute)), m_maxKeys(std::max<std::size_t>(1, maxKeys))
{
}

double RateLimiter::refill(Bucket& b, Clock::time_point now) const
{
    const double seconds = std::chrono::duration<double>(now - b.updated).count();
    if (seconds > 0) {
        // Refill is linear: at 60 a minute, 2.5 s adds 2.5 tokens, capped at 60. A `now` that is
        // not later changes nothing.
        b.tokens = std::min(m_perMinute, b.tokens + seconds * m_perMinute / 60.0);
        b.updated = now;
    }
    return b.tokens;
}

void RateLimiter::forgetFull(Clock::time_point now)
{
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
        // A full bucket is erased, since a new key starts full anyway.
        if (refill(it->second, now) >= m_perMinute)
            it = m_buckets.erase(it);
        else
            ++it;
    }
    m_lastSweep = now;
}

bool RateLimiter::allow(std::string_view key, Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A sweep every ten seconds keeps the map to the keys active in the last minute; a full map
    // is swept at most once a second.
    const auto sinceSweep = now - m_lastSweep;
    // m_lastSweep starts at the clock's zero, so the first call always sweeps.
    if (sinceSweep > std::chrono::seconds(10) || (m_buckets.size() >= m_maxKeys && sinceSweep > std::chrono::seconds(1)))
        forgetFull(now);
    auto it = m_buckets.find(std::string(key));
    if (it == m_buckets.end()) {
        // A new key is refused while the map is full; keys already tracked still get through.
        if (m_buckets.size() >= m_maxKeys)
            return false;
        it = m_buckets.emplace(std::string(key), Bucket{m_perMinute, now}).first;
    }
    if (refill(it->second, now) < 1)
        return false;
    it->second.tokens -= 1;
    return true;
}

std::size_t RateLimiter::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buckets.size();
}

} // namespace ravik::server
