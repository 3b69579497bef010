#include "model/Eulerunit.h"
#include "model/Processpop.h"
#include "model/Rates.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ravik;

namespace {

// The integration with every one of its evaluations of the rates made by ins() whole, as the
// integrator did before it computed the controller's fixed part once per year.
void integrateThroughIns(ModelState& m)
{
    for (std::size_t i = 0; i < m.Stocks.size(); ++i) {
        for (int sub = 0; sub < 4; ++sub) {
            TStock& s = m.Stocks[i];
            auto rate = [&m, i] {
                ins(m);
                double r = 0;
                for (double v : m.Stocks[i].input)
                    r += v;
                return r;
            };
            s.X1 = s.Level;
            s.Eul1 = rate();
            s.Level = s.X1 + s.Eul1 / 4;
            if (s.Nonneg && s.Level < 0)
                s.Level = 0;
            s.Eul2 = rate();
            s.Level = s.X1 + (s.Eul1 + s.Eul2) * 0.5 / 4;
            if (s.Nonneg && s.Level < 0)
                s.Level = 0;
        }
    }
    ins(m);
    for (TStock& s : m.Stocks)
        std::fill(s.Output.begin(), s.Output.end(), 0.0);
}

} // namespace

// Four ticks of a model run from a first start, with a target that makes the controller harvest:
// every year the integrator leaves the stocks and the controller's values bit for bit where
// evaluating every rate through ins() leaves them.
TEST(Eulerunit, TheIntegrationIsThatOfEveryRateThroughIns)
{
    ModelState m;
    Initpop(m);
    ComputeStandardWeights(m);
    ResetStocks(m);
    m.TargetWinterDensity = 5;
    for (int tick = 1; tick <= 4; ++tick) {
        m.TickCount = tick;
        for (int y = 0; y < 300; ++y) {
            m.SimulatedDensity = std::max(m.WinterTotal, 1.0) / m.HuntingAreaKha;
            ModelState reference = m;
            IntegrateStocks(m);
            integrateThroughIns(reference);
            for (std::size_t i = 0; i < m.Stocks.size(); ++i) {
                ASSERT_EQ(m.Stocks[i].Level, reference.Stocks[i].Level) << "tick " << tick << ", year " << y;
                ASSERT_EQ(m.Stocks[i].X1, reference.Stocks[i].X1);
                ASSERT_EQ(m.Stocks[i].Eul1, reference.Stocks[i].Eul1);
                ASSERT_EQ(m.Stocks[i].Eul2, reference.Stocks[i].Eul2);
                ASSERT_EQ(m.Stocks[i].input, reference.Stocks[i].input);
            }
            ASSERT_EQ(m.DensityControl, reference.DensityControl);
            ASSERT_EQ(m.DensityChange, reference.DensityChange);
            ASSERT_EQ(m.ControlGain, reference.ControlGain);
            m.HarvestRate = std::max(0.0, m.Stocks[1].Level - 1);
            ASSERT_TRUE(Processpop(m, {}));
        }
    }
    EXPECT_GT(m.Stocks[1].Level, 1) << "the controller harvests";
}

// A signal that is not finite is the same fault, left at the same point, as before.
TEST(Eulerunit, ASignalThatIsNotFiniteFailsTheIntegration)
{
    ModelState m;
    ResetStocks(m);
    m.TickCount = 4;
    m.SimulatedDensity = 1e200;
    EXPECT_THROW(IntegrateStocks(m), ArithmeticFault);
    EXPECT_EQ(m.Stocks[0].X1, m.Stocks[0].Level) << "the first substep had begun";
}
