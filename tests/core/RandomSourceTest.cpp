#include "core/MersenneTwister64.h"
#include "core/RandomSource.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace ravik;

namespace {

// The program's engine must give exactly the standard engine's numbers: every stored replay,
// every test figure and the classic estimate's results rest on them. A million draws take the
// state through several refills; reseeding starts over.
TEST(RandomSource, TheEngineDrawsWhatTheStandardMersenneTwisterDraws)
{
    for (std::uint64_t seed : {5489ull, 0ull, 1ull, 2012ull, 0xdeadbeefcafef00dull}) {
        std::mt19937_64 standard(seed);
        MersenneTwister64 own(seed);
        for (int i = 0; i < 1'000'000; ++i)
            ASSERT_EQ(own(), standard()) << "seed " << seed << ", draw " << i;
        standard.seed(seed + 1);
        own.seed(seed + 1);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(own(), standard()) << "reseeded " << seed + 1 << ", draw " << i;
    }

    // The draws the program makes from it: uniform reals and integers below a bound.
    std::mt19937_64 standard(42);
    RandomSource random(42);
    for (std::int64_t n = 1; n < 20000; ++n) {
        const double u = std::generate_canonical<double, 53>(standard);
        ASSERT_EQ(random.uniform(), u < 1.0 ? u : 0x1.fffffffffffffp-1);
        ASSERT_EQ(random.below(n), std::uniform_int_distribution<std::int64_t>(0, n - 1)(standard));
    }
}

// The conversion of one draw to [0, 1) at the values where rounding decides: ties to even around
// 2^53 and 2^63, the top bit set or not, and the largest draws, which round up to 1.
TEST(RandomSource, ADrawBecomesTheRealTheStandardConversionMakes)
{
    struct Fixed
    {
        using result_type = std::uint64_t;
        static constexpr result_type min() { return 0; }
        static constexpr result_type max() { return ~result_type(0); }
        result_type value;
        result_type operator()() { return value; }
    };
    std::vector<std::uint64_t> draws{0, 1, 2, 3, 0xffffffffull, 0x100000000ull, ~0ull, ~0ull - 1024, ~0ull - 2048};
    for (int shift = 53; shift < 64; ++shift)
        for (std::uint64_t low : {0ull, 1ull, 2ull, 3ull})
            for (std::uint64_t half = 1ull << (shift - 53); std::uint64_t offset : {half - 1, half, half + 1})
                draws.push_back((1ull << shift) + (low << (shift - 52)) + offset);
    std::mt19937_64 bits(7);
    for (int i = 0; i < 100000; ++i)
        draws.push_back(bits() >> (bits() % 64));
    for (std::uint64_t x : draws) {
        Fixed engine{x};
        const double u = std::generate_canonical<double, 53>(engine);
        ASSERT_EQ(RandomSource::unitInterval(x), u < 1.0 ? u : 0x1.fffffffffffffp-1) << x;
    }
}

} // namespace
