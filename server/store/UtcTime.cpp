/*
 * Formats the current UTC time, less a number of seconds, as fixed-width text whose lexical order
 * follows time order.
 */
#include "store/UtcTime.h"

#include <chrono>
#include <ctime>

namespace ravik::server {

std::string UtcSecondsAgo(std::int64_t seconds)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - seconds;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

std::string UtcNow()
{
    return UtcSecondsAgo(0);
}

} // namespace ravik::server
