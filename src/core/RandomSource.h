#pragma once

#include <cstdint>
#include <random>

#include "core/MersenneTwister64.h"

namespace ravik {

/// The one uniform pseudo-random generator of the program (a 64-bit Mersenne Twister).
/// Seeded from the clock as the method says, or with an explicit seed in tests and ravik-cli.
class RandomSource
{
public:
    explicit RandomSource(std::uint64_t seed = 5489u) : m_engine(seed) {}

    void seed(std::uint64_t s) { m_engine.seed(s); }

    /// The 64-bit draw x as a real in [0, 1), as std::generate_canonical<double, 53> makes it:
    /// x rounded once to a double and scaled by 2^-64. x is converted as two exact 32-bit halves
    /// whose sum rounds once, the same as converting it whole; a whole unsigned conversion
    /// branches on the top bit, which the processor mispredicts on every second draw.
    static double unitInterval(std::uint64_t x)
    {
        const double whole = static_cast<double>(static_cast<std::uint32_t>(x >> 32)) * 0x1p32 +
                             static_cast<double>(static_cast<std::uint32_t>(x));
        const double u = whole * 0x1p-64;
        // The rounding can reach exactly 1 (a known defect of generate_canonical); keep [0, 1).
        return u < 1.0 ? u : 0x1.fffffffffffffp-1;
    }

    /// Uniform real in [0, 1).
    double uniform()
    {
        return unitInterval(m_engine());
    }

    /// Uniform integer in [0, n); 0 when n <= 0.
    std::int64_t below(std::int64_t n)
    {
        if (n <= 0)
            return 0;
        return std::uniform_int_distribution<std::int64_t>(0, n - 1)(m_engine);
    }

private:
    MersenneTwister64 m_engine;
};

} // namespace ravik
