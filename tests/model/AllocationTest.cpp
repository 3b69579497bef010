// Counts heap allocations while the yearly step and the controller's integrator run: a run
// makes thousands of both per tick, so neither may allocate.
#include "model/Eulerunit.h"
#include "model/Processpop.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using ravik::test::allocationCount;

using namespace ravik;

TEST(Allocation, YearlyStepAndIntegratorAllocateNothing)
{
    ModelState m;
    Initpop(m);
    ComputeStandardWeights(m);
    ResetStocks(m);
    m.Rov.Vargrevir = {1.0};
    m.Rov.Bjornpop = {4.0};
    m.TickCount = 2;
    const long before = allocationCount();
    for (int y = 0; y < 1000; ++y) {
        m.SimulatedDensity = std::max(m.WinterTotal, 1.0) / m.HuntingAreaKha;
        IntegrateStocks(m);
        m.HarvestRate = std::max(0.0, m.Stocks[1].Level - 1);
        ASSERT_TRUE(Processpop(m, {}));
    }
    EXPECT_EQ(allocationCount() - before, 0);
}
