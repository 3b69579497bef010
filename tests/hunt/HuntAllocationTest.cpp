// Counts heap allocations while seasons run: the hunt makes thousands of opportunities per
// season, and none of them may allocate; the opportunity log reserves its space once.
#include "SeasonFixture.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using ravik::test::allocationCount;

using namespace ravik;
using ravik::test::SeasonFixture;

TEST(HuntAllocation, OpportunitiesAllocateNothing)
{
    SeasonFixture f(400);
    f.t.QuotaPerKha = 20; // not filled: the season runs to its week limit
    f.h.SeasonChances = 3000;
    const long before = allocationCount();
    ASSERT_TRUE(f.run().hunted);
    EXPECT_EQ(allocationCount() - before, 0);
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
        const long start = allocationCount();
        g.run({}, &log);
        counts[i++] = allocationCount() - start;
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_LE(counts[1], 2);
}
