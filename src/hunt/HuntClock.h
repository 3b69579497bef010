#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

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

/// The hunting clock as a hunt reads it after each opportunity, the count never falling. It
/// divides only when the week or the day turns, a few hundred times a season, instead of at
/// every opportunity.
class RunningHuntClock
{
public:
    explicit RunningHuntClock(std::int64_t SeasonChances) : m_chances(SeasonChances) {}

    HuntClock at(std::int64_t ChanceNo)
    {
        if (ChanceNo >= m_nextTurn) {
            m_clock = huntClock(ChanceNo, m_chances);
            m_nextTurn = nextTurn(ChanceNo);
        }
        return m_clock;
    }

private:
    // The first count at which the clock shows something else than it does at ChanceNo. Week w
    // turns into w + 1 where 60 n >= w (13 N - 10 n), that is n >= 13 N w / (60 + 10 w); the day
    // likewise with 441; and the clock stops at its last day once 10 n >= 13 N.
    std::int64_t nextTurn(std::int64_t ChanceNo) const
    {
        const std::int64_t N = m_chances;
        if (13 * N - 10 * ChanceNo <= 0)
            return std::numeric_limits<std::int64_t>::max();
        const auto ceilDiv = [](std::int64_t a, std::int64_t b) { return (a + b - 1) / b; };
        return std::min({ceilDiv(13 * N * m_clock.week, 60 + 10 * m_clock.week),
                         ceilDiv(13 * N * m_clock.day, 441 + 10 * m_clock.day), ceilDiv(13 * N, 10)});
    }

    std::int64_t m_chances;
    HuntClock m_clock{};
    std::int64_t m_nextTurn = std::numeric_limits<std::int64_t>::min();
};

} // namespace ravik
