#pragma once

#include <cstdint>

namespace ravik {

/// Hunting week and day reached after `ChanceNo` of `SeasonChances` opportunities.
struct HuntClock
{
    std::int64_t week = 1;
    std::int64_t day = 1;
};

/// The hunting clock. With t = ChanceNo / SeasonChances the season's progress,
/// g = 0.3 t / (1.3 - t) runs from 0 to 1 and then past it, slowly at first and steeply near
/// the end, so that opportunities crowd into the first weeks as they do on a real hunt:
/// week = trunc(20 g) + 1 and day = trunc(147 g) + 1. With g = 3n / (13N - 10n) for n
/// opportunities of N this is computed in integers, so the boundaries are exact (t = 1 gives
/// week 21 and day 148, where doubles would land just below).
constexpr HuntClock huntClock(std::int64_t ChanceNo, std::int64_t SeasonChances)
{
    const std::int64_t denominator = 13 * SeasonChances - 10 * ChanceNo;
    if (denominator <= 0) // past the end of the season: the clock stands at its last day
        return {21, 148};
    return {60 * ChanceNo / denominator + 1, 441 * ChanceNo / denominator + 1};
}

} // namespace ravik
