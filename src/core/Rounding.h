#pragma once

#include <cmath>
#include <cstdint>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace ravik {

/// Rounds to the nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
/// The one rounding of the method; display formats round differently (see NumberFormat).
inline std::int64_t Round(double x)
{
#if defined(__x86_64__)
    // One instruction rounding in the current mode, as nearbyint does; the library call costs
    // more than the rounding in the hunt, which rounds on every opportunity.
    return _mm_cvtsd_si64(_mm_set_sd(x));
#else
    return static_cast<std::int64_t>(std::nearbyint(x));
#endif
}

/// Rounds to the nearest integer, halves to even, keeping the value a double.
inline double RoundReal(double x)
{
    return std::nearbyint(x);
}

/// Truncates towards zero.
inline std::int64_t Trunc(double x)
{
    return static_cast<std::int64_t>(std::trunc(x));
}

/// Integer division truncating towards zero. The caller guarantees b != 0.
inline std::int64_t div(std::int64_t a, std::int64_t b)
{
    return a / b;
}

} // namespace ravik
