#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace ravik::cli::seed {

/// Random numbers that depend only on the 64-bit Mersenne Twister, whose output the language
/// fixes, and not on the standard library's distributions, which differ between libraries.
class SeedRandom
{
public:
    explicit SeedRandom(std::uint64_t seed) : m_engine(seed) {}

    double uniform() { return static_cast<double>(m_engine() >> 11) * 0x1p-53; }
    double normal()
    {
        double u1 = uniform();
        while (u1 <= 0)
            u1 = uniform();
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }
    double normal(double mean, double sd) { return mean + sd * normal(); }
    double lognormal(double sigma) { return std::exp(sigma * normal()); }
    int poisson(double lambda)
    {
        if (lambda <= 0)
            return 0;
        if (lambda > 40)
            return static_cast<int>(std::max(0.0, std::round(lambda + std::sqrt(lambda) * normal())));
        const double limit = std::exp(-lambda);
        int k = 0;
        double p = uniform();
        while (p > limit) {
            ++k;
            p *= uniform();
        }
        return k;
    }

private:
    std::mt19937_64 m_engine;
};

/// Mixes the bits of `x` (SplitMix64), to derive independent seeds from one.
inline std::uint64_t splitmix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace ravik::cli::seed
