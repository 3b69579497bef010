#include "core/MersenneTwister64.h"
#include "core/RandomSource.h"

#include <gtest/gtest.h>

#include <random>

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

} // namespace
