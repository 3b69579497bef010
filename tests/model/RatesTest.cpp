/*
 * Checks the model's yearly rate functions against tabulated values. Each test either calls a free
 * function directly or builds a default ModelState, so no test depends on another. The curves
 * covered are fecundity and mortality by age, the standard slaughter weights, the initial age
 * structure, carrying capacity and the density floor factor. Multifecund is covered last: it both
 * returns a factor and shifts the rolling FoodHistory, so the order of its calls matters.
 */
#include "model/Rates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace ravik;

TEST(Rates, FecundityCurveToFourDecimals)
{
    // Expected values are rounded to four decimals, so the tolerance is half a unit in the fourth
    // place.
    const struct { int age; double value; } cases[] = {
        {1, 0.0001}, {2, 0.3485}, {3, 1.0593}, {4, 1.4625}, {5, 1.6609}, {8, 1.8096},
        {10, 1.7508}, {13, 1.346}, {15, 0.4539}, {16, 0.0757}, {17, 0.0012}, {18, 0.0}, {20, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FecundityAtAge(c.age), c.value, 0.00005) << "age " << c.age;
    EXPECT_EQ(FecundityAtAge(0), 0.0);
    // Age 8 must be the peak of the whole curve, matching the largest tabulated value, 1.8096.
    for (int a = 1; a <= 20; ++a)
        EXPECT_LE(FecundityAtAge(a), FecundityAtAge(8)) << "age 8 is the highest, age " << a;
}

TEST(Rates, DodlighetFollowsTheAgeCurve)
{
    // The second field is the risk argument; at age 1 the value equals risk / 100 (2 gives 0.02, 6
    // gives 0.06) and rises steeply towards age 20.
    const struct { int age, risk; double value; } cases[] = {
        {1, 2, 0.02}, {5, 2, 0.02}, {10, 2, 0.0206}, {12, 2, 0.0244}, {15, 2, 0.0666}, {17, 2, 0.1953},
        {19, 2, 0.5893}, {20, 2, 1.0}, {1, 6, 0.06}, {10, 6, 0.0737}, {15, 6, 0.2223}, {19, 6, 0.7473},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Dodlighet(c.age, c.risk), c.value, 0.00005) << "age " << c.age << " risk " << c.risk;
    for (int a = 0; a <= 20; ++a)
        EXPECT_EQ(Dodlighet(a, 0), 0.0) << "no base mortality, no deaths at age " << a;
    // At age 20 every positive risk gives exactly 1.
    for (int p = 1; p <= 10; ++p)
        EXPECT_DOUBLE_EQ(Dodlighet(20, p), 1.0) << "risk " << p;
    EXPECT_EQ(Dodlighet(0, 5), 0.0);
}

TEST(Rates, StandardWeightCurveWithDefaultSettings)
{
    ModelState m; // settings 165/185, calves 60/65 kg
    ComputeStandardWeights(m);
    // Index 0 holds the calf weights; the females peak at 197 at age 7 and fall to 160 at age 20,
    // while the males hold 235 at ages 8 and 9.
    EXPECT_EQ(m.SlaughterWeightFemales[0], 60);
    EXPECT_EQ(m.SlaughterWeightMales[0], 65);
    EXPECT_EQ(m.SlaughterWeightFemales[1], 120);
    EXPECT_EQ(m.SlaughterWeightFemales[7], 197);
    EXPECT_EQ(m.SlaughterWeightFemales[20], 160);
    EXPECT_EQ(*std::max_element(m.SlaughterWeightFemales.begin(), m.SlaughterWeightFemales.end()), 197);
    EXPECT_EQ(m.SlaughterWeightMales[1], 138);
    EXPECT_EQ(m.SlaughterWeightMales[8], 235);
    EXPECT_EQ(m.SlaughterWeightMales[9], 235);
    EXPECT_EQ(m.SlaughterWeightMales[20], 210);
    EXPECT_EQ(*std::max_element(m.SlaughterWeightMales.begin(), m.SlaughterWeightMales.end()), 235);
}

TEST(Rates, InitpopGivesTheInitialAgeStructure)
{
    ModelState m;
    Initpop(m);
    EXPECT_DOUBLE_EQ(std::accumulate(m.WinterFemales.begin(), m.WinterFemales.end(), 0.0), 17328.0);
    EXPECT_DOUBLE_EQ(std::accumulate(m.WinterMales.begin(), m.WinterMales.end(), 0.0), 18772.0);
    // Females at 19 and every array at 20 start empty.
    EXPECT_EQ(m.WinterFemales[19], 0.0);
    for (const AgeArray* a : {&m.WinterFemales, &m.WinterMales, &m.SummerFemales, &m.SummerMales})
        EXPECT_EQ((*a)[20], 0.0);
    // Initpop also fills the per-age arrays with the same curves as FecundityAtAge(8) and
    // Dodlighet(15, 2).
    EXPECT_NEAR(m.Fecundity[8], 1.8096, 0.00005);
    EXPECT_NEAR(m.MortalityByAgeFemales[15], 0.0666, 0.00005);
}

TEST(Rates, CarryingCapacityIgnoresBuiltUpLand)
{
    ModelState m; // young forest 5 %, constant 5, forest 65 %, open 30 %, setting 220
    EXPECT_DOUBLE_EQ(CallCC(m), 26.4);
    m.UrbanShare = 40;
    // Built-up land does not enter the capacity, so raising UrbanShare to 40 leaves 26.4.
    EXPECT_DOUBLE_EQ(CallCC(m), 26.4);
}

TEST(Rates, DensityFactorRisesFromItsFloorToOne)
{
    // Zero density gives the floor, and 16 of 20 already reaches 1. With a 0.01 floor, 8 of 20
    // gives 1/32. With a 0.05 floor, the floor wins over 1/32 (0.03125), so the result never drops
    // below it.
    EXPECT_EQ(MFactorlimit(0.3, 0, 20), 0.3);
    EXPECT_EQ(MFactorlimit(0.3, 16, 20), 1.0);
    EXPECT_EQ(MFactorlimit(0.3, 40, 20), 1.0);
    EXPECT_DOUBLE_EQ(MFactorlimit(0.01, 8, 20), 1.0 / 32);
    EXPECT_EQ(MFactorlimit(0.05, 8, 20), 0.05);
    // A zero third argument raises ArithmeticFault instead of dividing by it.
    EXPECT_THROW(MFactorlimit(0.3, 5, 0), ArithmeticFault);
}

TEST(Rates, MultifecundIsZeroOrAtLeastATenth)
{
    ModelState m;
    m.FoodHistory.fill(0.6);
    m.CurrentCarryingCapacity = 0;
    EXPECT_EQ(Multifecund(m, {}), 0.0);
    EXPECT_EQ(m.FoodHistory[0], 0.6) << "without capacity the history stays";

    // Density equal to capacity: food index 0; once both averaged winters are 0 the factor is 0.1.
    m.CurrentCarryingCapacity = 10;
    // 250000 ha is 250 kha, so 2500 animals give a density of 10, equal to the capacity. The food
    // index is 1 − 10/10 = 0. The first call averages it with the older 0.6 to give 0.3. The
    // second averages two zeros and is lifted to the 0.1 floor. Each call shifts the history one
    // step, so 0.6 remains only at index 2.
    m.LandAreaHa = 250000;
    m.WinterTotal = 2500;
    EXPECT_DOUBLE_EQ(Multifecund(m, {}), 0.3);
    EXPECT_DOUBLE_EQ(Multifecund(m, {}), 0.1);
    EXPECT_EQ(m.FoodHistory[0], 0.0);
    EXPECT_EQ(m.FoodHistory[2], 0.6);

    // Half the capacity: food index 0.5.
    m.WinterTotal = 1250;
    // 1250 / 250 = 5, so the food index is 1 − 5/10 = 0.5; averaged with the previous 0 it gives
    // 0.25.
    EXPECT_DOUBLE_EQ(Multifecund(m, {}), 0.25);
}

TEST(Rates, MultifecundResetUsesWholeThousandsOfHectares)
{
    ModelState m;
    m.CurrentCarryingCapacity = 10;
    m.CalvesPerCow = 0.5;
    m.LandAreaHa = 1999; // 1 whole kha in the reset, 1.999 in the update
    m.WinterTotal = 5;
    // The reset puts CalvesPerCow (0.5) into FoodHistory[1], and the update still writes a fresh
    // food index into index 0 using the exact area.
    Multifecund(m, FoodHistoryReset{true});
    EXPECT_DOUBLE_EQ(m.FoodHistory[1], 0.5);
    EXPECT_NEAR(m.FoodHistory[0], 1 - 5 / (1.999 * 10), 1e-12);

    m.LandAreaHa = 999;
    // 999 ha is zero whole kha, so the reset divides by zero and throws, while a call without
    // reset still works.
    EXPECT_THROW(Multifecund(m, FoodHistoryReset{true}), ArithmeticFault);
    EXPECT_NO_THROW(Multifecund(m, FoodHistoryReset{false}));
}
