/*
 * Gives the system's local date, the wall time in milliseconds since the epoch, and the processor
 * time this process has used.
 */
#include "core/Clock.h"

#include <chrono>
#include <ctime>

namespace ravik {

Date SystemClock::today() const
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // In tm, years count from 1900 and months from 0, hence the offsets.
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::uint64_t SystemClock::milliseconds() const
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<std::chrono::milliseconds>(system_clock::now().time_since_epoch()).count());
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

} // namespace ravik
