// The deterministic parts of a season: the quota split, the calves at foot, and the summer and
// winter phases around the hunt.
#include "hunt/SeasonPhases.h"
#include "hunt/SeasonQuota.h"
#include "SeasonFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace ravik;
using ravik::test::parseLog;
using ravik::test::SeasonFixture;

namespace {
template <typename Array>
double sum(const Array& a)
{
    return std::accumulate(a.begin(), a.end(), 0.0);
}
} // namespace

TEST(SeasonQuota, SplitsTheTargetByCalfAndBullShare)
{
    struct Case
    {
        std::int32_t kha;
        float perKha;
        std::uint32_t calves;
        float bulls;
        float quotaBulls;
        double bullsLeft, cowsLeft;
        std::int64_t calvesLeft;
    };
    const Case cases[] = {
        {10, 3.0f, 50, 0.54f, 8.1f, 8, 7, 15},   // 8.1 bulls (8 to shoot), 6.9 rounds to 7 females, 15 calves
        {10, 0.0f, 50, 0.54f, 0.0f, 0, 0, 0},
        {10, 3.0f, 0, 0.5f, 15.0f, 15, 15, 0},
        {10, 3.0f, 50, 1.2f, 18.0f, 18, -3, 15}, // a bull share above 1 leaves a negative female quota
    };
    for (const Case& c : cases) {
        TargetSet t;
        t.QuotaPerKha = c.perKha;
        t.BullShareTarget = c.bulls;
        const SeasonQuota q = ComputeSeasonQuota(t, c.kha, c.calves);
        EXPECT_FLOAT_EQ(t.QuotaBulls, c.quotaBulls);
        EXPECT_EQ(q.BullsLeft, c.bullsLeft);
        EXPECT_EQ(q.CowsLeft, c.cowsLeft);
        EXPECT_EQ(q.CalvesLeft, c.calvesLeft);
        EXPECT_EQ(q.Total, c.bullsLeft + c.cowsLeft + c.calvesLeft);
        EXPECT_EQ(q.Adults, c.bullsLeft + c.cowsLeft);
    }
}

TEST(nrofcalves, ExtremesPutEveryFemaleInOneClass)
{
    ModelState m;
    HuntState h;
    m.SummerFemales[4] = 37.4;
    nrofcalves(m, h, 4, 0.0);
    EXPECT_EQ(h.CowsNoCalf[4], 37);
    EXPECT_EQ(h.CowsOneCalf[4], 0);
    EXPECT_EQ(h.CowsTwoCalves[4], 0);
    nrofcalves(m, h, 4, 2.0);
    EXPECT_EQ(h.CowsNoCalf[4], 0);
    EXPECT_EQ(h.CowsOneCalf[4], 0);
    EXPECT_EQ(h.CowsTwoCalves[4], 37);
}

TEST(nrofcalves, CountsAddUpToTheFemalesAndCarryTheMeanCalves)
{
    ModelState m;
    HuntState h;
    // Between about 0.45 and 1.6 calves per female; outside it the steep shares of no calf and
    // of twins leave no room for a consistent split.
    for (double n : {3.0, 57.5, 812.3}) {
        for (double fek : {0.5, 0.8, 1.0, 1.3, 1.55}) {
            m.SummerFemales[7] = n;
            nrofcalves(m, h, 7, fek);
            const auto none = h.CowsNoCalf[7], one = h.CowsOneCalf[7], two = h.CowsTwoCalves[7];
            EXPECT_EQ(none + one + two, std::nearbyint(n)) << n << " " << fek;
            EXPECT_GE(none, 0);
            EXPECT_GE(two, 0);
            // Rounding each count moves the calves by at most two.
            EXPECT_NEAR(one + 2.0 * two, fek * n, 2.0) << n << " " << fek;
        }
    }
}

TEST(SeasonPhases, ASeasonWithoutHuntStillRunsBothPhases)
{
    SeasonFixture f;
    f.t.QuotaPerKha = 100; // 25000 animals: far more than live here
    f.h.TargetUtilisation = 77;
    f.h.Week1HarvestCalves = 5;
    const AgeArray winterBefore = f.m.WinterFemales;
    std::string log;
    const SeasonOutcome outcome = f.run({}, &log);
    EXPECT_FALSE(outcome.hunted);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(f.h.ChanceNo, 0);
    EXPECT_TRUE(parseLog(log).empty());
    EXPECT_EQ(f.m.HarvestTotal, 0);
    EXPECT_EQ(f.m.HarvestBulls + f.m.HarvestCows + f.m.HarvestCalves, 0);
    EXPECT_GT(f.m.SummerTotal, 0);
    EXPECT_EQ(f.m.WinterTotal, f.m.SummerTotal);
    // The winter phase ran: the population aged and died over the year.
    EXPECT_LT(f.m.WinterFemales[5], winterBefore[4]);
    EXPECT_GT(f.m.OtherDeathsWinterAdults, 0);
    // Values written only by a hunt keep last season's.
    EXPECT_EQ(f.h.TargetUtilisation, 77);
    EXPECT_EQ(f.h.Week1HarvestCalves, 5);
}

TEST(SeasonPhases, NoBullsLastWinterMeansNoCalvesAtFoot)
{
    SeasonFixture f;
    f.m.WinterBulls = 0;
    f.h.SeasonChances = 2000;
    f.run();
    EXPECT_EQ(f.m.SummerCalves, 0);
    // The hunt meets no calf either, so it cannot shoot calves that were never born.
    EXPECT_EQ(f.h.ChancesCalves, 0);
    EXPECT_EQ(f.m.HarvestCalves, 0);
    EXPECT_GE(f.m.WinterCalves, 0);
    EXPECT_GT(f.m.HarvestCows, 0);
}

TEST(SeasonPhases, WithoutBirthsLastSeasonsCalvesAtFootAreUsedAgain)
{
    SeasonFixture f;
    f.m.FecundityFactor = 0;
    f.h.CowsOneCalf[6] = 7;
    f.h.CowsTwoCalves[6] = 4;
    f.h.CowsOneCalf[12] = 3;
    f.t.QuotaPerKha = 0;
    f.run();
    EXPECT_EQ(f.m.CalvesBorn, 0);
    EXPECT_EQ(f.m.SummerCalves, 7 + 2 * 4 + 3);
}

TEST(SeasonPhases, EveryCalfDyingInSummerLeavesNoCalfAtFoot)
{
    SeasonFixture f;
    f.m.CalfSummerMortality = 1.0;
    const SeasonOutcome outcome = f.run();
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(f.m.SummerCalves, 0);
    EXPECT_TRUE(f.host.messages().empty());
}

TEST(SeasonPhases, WinterPutsThePreHuntNumbersBack)
{
    SeasonFixture f;
    f.h.SeasonChances = 2000;
    f.run();
    ASSERT_GT(f.m.HarvestBulls, 0);
    ASSERT_GT(f.m.HarvestCows, 0);
    for (int a = 1; a <= 19; ++a) {
        EXPECT_EQ(f.m.SummerFemales[a], f.h.FemalesPreHunt[a]) << a;
        EXPECT_EQ(f.m.SummerMales[a], f.h.MalesPreHunt[a]) << a;
    }
    EXPECT_DOUBLE_EQ(f.m.SummerCows, f.m.WinterCows + f.m.HarvestCows);
    EXPECT_DOUBLE_EQ(f.m.SummerBulls, f.m.WinterBulls + f.m.HarvestBulls);
    EXPECT_DOUBLE_EQ(sum(f.m.HarvestFemalesByAge) - f.m.HarvestFemalesByAge[0], f.m.HarvestCows);
    EXPECT_DOUBLE_EQ(f.m.HarvestFemalesByAge[0] + f.m.HarvestMalesByAge[0], f.m.HarvestCalves);
    EXPECT_DOUBLE_EQ(f.m.WinterTotal, f.m.SummerTotal - f.m.HarvestTotal);
    EXPECT_DOUBLE_EQ(f.m.HarvestPerKha, f.m.HarvestTotal / f.m.HuntingAreaKha);
    EXPECT_GT(f.m.HarvestBullMeanAge, 1);
    EXPECT_GT(f.m.HarvestWeightBulls, 0);
}

TEST(SeasonPhases, AnEmptyPopulationIsNotHuntedAndNothingFails)
{
    SeasonFixture f(0);
    f.m.WinterTotal = 0;
    f.m.WinterDensity = 0;
    const SeasonOutcome outcome = f.run();
    EXPECT_FALSE(outcome.hunted);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(f.m.WinterTotal, 0);
    EXPECT_TRUE(f.host.messages().empty());
}

TEST(SeasonPhases, FailuresAfterSummerStopTheSeasonWithAMessage)
{
    // No land area: the food index cannot be formed at the end of winter.
    SeasonFixture f;
    f.m.LandAreaHa = 0;
    const SeasonOutcome outcome = f.run();
    EXPECT_TRUE(outcome.failed);
    ASSERT_EQ(f.host.messages().size(), 1u);
    EXPECT_EQ(f.host.messages()[0].text, "Ett fel uppstod under jakten. Avbryter.");
    EXPECT_GT(f.m.HarvestTotal, 0); // what the hunt did stays

    // No hunting area: the summer phase fails, and that is the caller's to report.
    SeasonFixture g;
    g.m.HuntingAreaKha = 0;
    EXPECT_THROW(g.run(), ArithmeticFault);
}
