#include "model/Eulerunit.h"
#include "model/Processpop.h"
#include "model/Settling.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ravik;

namespace {

// A settled population of 1000 animals swinging in a cycle of `period` years, whose cycle still
// drifts by `drift` of the population a year.
ModelState yearOf(int year, int period, double drift)
{
    ModelState m;
    ResetStocks(m);
    const double swing = 1 + 0.01 * (year % period);
    m.WinterFemales.fill(0);
    m.WinterMales.fill(0);
    m.WinterFemales[3] = 500 * swing * (1 + drift * year);
    m.WinterMales[3] = 500 * swing;
    m.WinterTotal = m.WinterFemales[3] + m.WinterMales[3];
    m.BullShareAdjust = -0.03 + 0.0001 * (year % period);
    return m;
}

int firstSettled(int period, double drift, double tolerance, int years = 60)
{
    SettlingWatch watch(tolerance);
    for (int y = 0; y < years; ++y)
        if (const int p = watch.observe(yearOf(y, period, drift)))
            return p == period ? y : -p;
    return 0;
}

} // namespace

TEST(Settling, ACycleIsFoundOnceAWholeCycleHasRepeated)
{
    struct Case
    {
        int period;
        double drift, tolerance;
        int settledAt; // the year the watch reports the period; 0: never
    } cases[] = {
        {1, 0, 1e-7, 2},       // standing still: two years that repeat the one before
        {2, 0, 1e-7, 3},       // years 2 and 3 repeat 0 and 1
        {4, 0, 1e-7, 7},       // a whole cycle of four after the first
        {8, 0, 1e-7, 15},      // the longest cycle looked for
        {4, 1e-9, 1e-7, 7},    // a cycle that drifts within the tolerance
        {4, 1e-6, 1e-7, 0},    // ... and one that drifts beyond it
        {9, 0, 1e-7, 0},       // longer than any cycle looked for
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstSettled(c.period, c.drift, c.tolerance), c.settledAt)
            << "period " << c.period << ", drift " << c.drift;
}

// The bull-share nudge alone keeps a run from settling while it still climbs.
TEST(Settling, ANudgeThatStillClimbsIsNotSettled)
{
    SettlingWatch watch(1e-7);
    for (int y = 0; y < 50; ++y) {
        ModelState m = yearOf(0, 1, 0);
        m.BullShareAdjust = 0.0001 * y;
        EXPECT_EQ(watch.observe(m), 0) << "year " << y;
    }
}

// A real run settles: the controller and the yearly step of a first start (which holds the
// population at its capacity, above the target, without a harvest) find a cycle within the
// thousand years of a tick, and the cycle it reports goes on repeating.
TEST(Settling, TheModelRunOfAFirstStartSettlesInACycle)
{
    ModelState m;
    Initpop(m);
    ComputeStandardWeights(m);
    ResetStocks(m);
    m.TickCount = 4;
    auto year = [&m] {
        m.SimulatedDensity = std::max(m.WinterTotal, 1.0) / m.HuntingAreaKha;
        IntegrateStocks(m);
        m.HarvestRate = std::max(0.0, m.Stocks[1].Level - 1);
        return Processpop(m, {});
    };
    SettlingWatch watch(1e-7);
    int period = 0, years = 0;
    for (; years < 1000 && period == 0; ++years) {
        ASSERT_TRUE(year());
        period = watch.observe(m);
    }
    ASSERT_GT(period, 0);
    EXPECT_LT(years, 1000);
    const ModelState settled = m;
    for (int k = 0; k < 10 * period; ++k)
        ASSERT_TRUE(year());
    EXPECT_NEAR(m.WinterTotal, settled.WinterTotal, 1e-6 * settled.WinterTotal);
    EXPECT_NEAR(m.BullShareAdjust, settled.BullShareAdjust, 1e-9);
}
