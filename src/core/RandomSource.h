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
    /// Uniform real in [0, 1).
    double uniform()
    {
        // generate_canonical can round up to exactly 1 (a known library defect); keep [0, 1).
        const double u = std::generate_canonical<double, 53>(m_engine);
        return u < 1.0 ? u : 0x1.fffffffffffffp-1;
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
