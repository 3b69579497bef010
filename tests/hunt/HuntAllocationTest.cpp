// Counts heap allocations while seasons run: the hunt makes thousands of opportunities per
// season, and none of them may allocate; the opportunity log reserves its space once.
#include "SeasonFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n)
{
    ++allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace ravik;
using ravik::test::SeasonFixture;

TEST(HuntAllocation, OpportunitiesAllocateNothing)
{
    SeasonFixture f(400);
    f.t.QuotaPerKha = 20; // not filled: the season runs to its week limit
    f.h.SeasonChances = 3000;
    const long before = allocations.load();
    ASSERT_TRUE(f.run().hunted);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(f.h.ChanceNo, 2900);

    // With the log, a season of ten times the opportunities allocates no more often.
    long counts[2];
    int i = 0;
    for (std::int32_t chances : {300, 3000}) {
        SeasonFixture g(400);
        g.t.QuotaPerKha = 20;
        g.h.SeasonChances = chances;
        std::string log;
        log.reserve(300000);
        const long start = allocations.load();
        g.run({}, &log);
        counts[i++] = allocations.load() - start;
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_LE(counts[1], 2);
}
