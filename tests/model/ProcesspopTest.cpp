/*
 * Each test steps the yearly Processpop from a model as Initpop and the standard weights leave it,
 * with a fixed food history and low density. They check that age 20 stays empty and that a zero
 * harvest rate shoots nothing. They also check how base mortality and predator kills are split by
 * season and class, and that arithmetic faults make the step return false after it has been
 * counted.
 */
#include "model/Processpop.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace ravik;

namespace {

double sum(const AgeArray& a, int from = 0, int to = 20)
{
    // Both ends are inclusive, hence to + 1, so to may be at most 20.
    return std::accumulate(a.begin() + from, a.begin() + to + 1, 0.0);
}

// A model as Initiate leaves it, at a low density and with a given harvest rate.
ModelState initialModel(double harvestRate = 0.2)
{
    ModelState m;
    Initpop(m);
    ComputeStandardWeights(m);
    m.FoodHistory.fill(0.6);
    m.SimulatedDensity = 0.5;
    m.HarvestRate = harvestRate;
    return m;
}

} // namespace

TEST(Processpop, AgeTwentyStaysEmpty)
{
    ModelState m = initialModel();
    for (int y = 0; y < 300; ++y)
        ASSERT_TRUE(Processpop(m, {}));
    for (const AgeArray* a : {&m.WinterFemales, &m.WinterMales, &m.SummerFemales, &m.SummerMales})
        EXPECT_EQ((*a)[20], 0.0);
    // StepCount goes up by one for each call.
    EXPECT_EQ(m.StepCount, 300);
}

TEST(Processpop, NoHarvestRateShootsNothing)
{
    ModelState m = initialModel(0.0);
    m.BullShareGoal = 0.1; // bulls above the goal would be shot if the female factor allowed it
    ASSERT_TRUE(Processpop(m, {}));
    EXPECT_EQ(m.HarvestCows, 0.0);
    EXPECT_EQ(m.HarvestBulls, 0.0);
    EXPECT_EQ(m.HarvestCalves, 0.0);
    EXPECT_EQ(m.HarvestTotal, 0.0);
}

TEST(Processpop, BaseMortalityFallsAThirdInSummerAndTwoThirdsInWinter)
{
    ModelState m = initialModel(0.1);
    m.SimulatedDensity = 0; // the density factor stays at the normalisation factor
    const double carriedFemales = sum(m.WinterFemales, 0, 18);
    const double carriedMales = sum(m.WinterMales, 0, 18);
    ASSERT_TRUE(Processpop(m, {}));
    // The asserts at the end of this test show a yearly base rate of 0.02. A third of it applies
    // in summer to the females of ages 0 to 18 carried in, about 0.00667 of them.
    EXPECT_NEAR(m.NaturalDeathsSummerCows, 0.02 / 3 * carriedFemales, 1e-9);
    EXPECT_NEAR(m.NaturalDeathsSummerBulls, 0.02 / 3 * carriedMales, 1e-9);
    // Winter mortality, two thirds of 0.02, applies to the females of ages 1 to 19 left after the
    // hunt.
    const double femalesAfterHunt = sum(m.SummerFemales, 1, 19) - m.HarvestCows;
    EXPECT_NEAR(m.NaturalDeathsWinterCows, 0.02 * 2 / 3 * femalesAfterHunt, 1e-9);
    EXPECT_NEAR(m.SummerMortalityCows, 0.02 / 3, 1e-12);
    EXPECT_NEAR(m.WinterMortalityCows, 0.02 * 2 / 3, 1e-12);
}

TEST(Processpop, WithoutMortalityAdultsLeaveOnlyAtNineteen)
{
    ModelState m = initialModel(0.0);
    m.CowMortalityPct = m.BullMortalityPct = 0;
    ComputeMortalityTables(m);
    m.CalfSummerMortality = 0.1;
    m.CalfWinterMortality = 0.0;
    const AgeArray before = m.WinterFemales;
    ASSERT_TRUE(Processpop(m, {}));
    // With zero mortality no adult dies, and each female class moves up one age unchanged. Calves
    // lose exactly the summer share of 0.1.
    EXPECT_EQ(m.OtherDeathsSummerCows + m.OtherDeathsWinterCows + m.OtherDeathsSummerBulls + m.OtherDeathsWinterBulls, 0.0);
    for (int a = 1; a <= 19; ++a)
        EXPECT_DOUBLE_EQ(m.WinterFemales[a], before[a - 1]) << "age " << a;
    EXPECT_NEAR(m.SummerDeathsFemales[0] + m.SummerDeathsMales[0], 0.1 * m.CalvesBorn, 1e-9);
}

TEST(Processpop, WolfKillsAreSharedBySeasonAndClass)
{
    // Half a wolf territory at 120 kills: 60 a year, 20 in summer (18 calves, 2 adults) and
    // 40 in winter (28 calves, 12 adults). A small harvest brings the bulls to the goal, so the
    // adults left after the hunt are those the winter shares are computed from.
    ModelState m = initialModel(0.02);
    m.CowMortalityPct = m.BullMortalityPct = 0;
    ComputeMortalityTables(m);
    m.CalfSummerMortality = m.CalfWinterMortality = 0;
    m.Rov.Vargrevir = {0.5, 3};
    ASSERT_TRUE(Processpop(m, {}));
    EXPECT_EQ(m.Rov.Vargdodade, 60);
    EXPECT_NEAR(m.SummerDeathsFemales[0] + m.SummerDeathsMales[0], 18, 1e-9);
    EXPECT_NEAR(m.OtherDeathsSummerCows + m.OtherDeathsSummerBulls, 2, 1e-9);
    EXPECT_NEAR(m.OtherDeathsWinterCows + m.OtherDeathsWinterBulls, 12, 1e-9);
    EXPECT_NEAR(m.WinterDeathsFemales[0] + m.WinterDeathsMales[0], 28, 1e-9);
    // Female calves take 0.48 of the 18 summer calf kills, which is 8.64.
    EXPECT_NEAR(m.SummerDeathsFemales[0], 18 * 0.48, 1e-9);
}

TEST(Processpop, BearKillsRoundHalvesToEvenAndEmptySeriesKeepLastYear)
{
    // In these cases the kills equal bears × rate / 2, rounded half to even. For example 5 × 5 / 2
    // = 12.5 gives 12, and 7 × 5 / 2 = 17.5 gives 18.
    const struct { double bears; int rate; int kills; } cases[] = {{3, 6, 9}, {5, 5, 12}, {7, 5, 18}, {0, 6, 0}};
    for (const auto& c : cases) {
        ModelState m = initialModel();
        m.Rov.Bjornpop = {c.bears};
        m.Rov.Bjornmortalitet = c.rate;
        ASSERT_TRUE(Processpop(m, {}));
        EXPECT_EQ(m.Rov.Bjorndodade, c.kills) << c.bears << " bears at " << c.rate;
        // With the bear series emptied, the step leaves Bjorndodade at last year's value.
        m.Rov.Bjornpop.clear();
        ASSERT_TRUE(Processpop(m, {}));
        EXPECT_EQ(m.Rov.Bjorndodade, c.kills) << "an empty series keeps last year's kills";
    }
}

TEST(Processpop, WinterTotalCountsCalvesBeforeTheirWinterLosses)
{
    ModelState m = initialModel(0.02);
    ASSERT_TRUE(Processpop(m, {}));
    EXPECT_DOUBLE_EQ(m.WinterTotal, m.WinterAdults + m.WinterCalves);
    // WinterCalves is larger than the age 0 classes after the step, so it was taken before the
    // winter calf losses.
    EXPECT_LT(m.WinterFemales[0] + m.WinterMales[0], m.WinterCalves);
    // At a calf share of 50 %, adults / 0.5 × 0.5 gives as many calves as adults.
    EXPECT_DOUBLE_EQ(m.HarvestCalves, m.HarvestAdults * 0.5 / 0.5) << "calves are half the harvest at 50 %";
}

TEST(Processpop, ArithmeticFaultsFailTheStep)
{
    const struct { const char* name; void (*spoil)(ModelState&); } cases[] = {
        {"bull share goal and adjustment reach 1", [](ModelState& m) { m.BullShareGoal = 0.6; m.BullShareAdjust = 0.4; }},
        {"no carrying capacity", [](ModelState& m) { m.CurrentCarryingCapacity = 0; }},
        {"no hunting area", [](ModelState& m) { m.HuntingAreaKha = 0; }},
        {"no females left after the hunt", [](ModelState& m) { m.WinterFemales.fill(0); }},
    };
    for (const auto& c : cases) {
        ModelState m = initialModel();
        c.spoil(m);
        EXPECT_FALSE(Processpop(m, {})) << c.name;
        // A step that fails still counts: StepCount is 1 after a single failed call.
        EXPECT_EQ(m.StepCount, 1) << c.name;
    }
}
