#include "calibration/HistoryReplay.h"
#include "calibration/SettledModel.h"
#include "core/Host.h"
#include "core/RandomSource.h"
#include "hunt/HuntRules.h"
#include "hunt/Planering.h"
#include "hunt/TargetSet.h"
#include "model/Processpop.h"
#include "model/Rates.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ravik;

namespace {

// A first start's model with its population counted as the model counts it, settled at its
// target density.
ModelState settledModel()
{
    ModelState m;
    Initpop(m);
    m.WinterTotal = 0;
    for (int a = 0; a < AgeCount; ++a)
        m.WinterTotal += m.WinterFemales[a] + m.WinterMales[a];
    const SettleResult r = SettleModel(m);
    EXPECT_TRUE(r.settled);
    return m;
}

// The window's season with the recorded harvest as its targets: the summer and winter phases
// around the hunt, with the seed's draws.
SimulatedYear windowSeason(ModelState& m, const HistorySeason& s, std::uint64_t seed)
{
    HuntState h;
    h.TrafficBulls = static_cast<std::uint16_t>(s.trafficBulls);
    h.TrafficCows = static_cast<std::uint16_t>(s.trafficCows);
    h.TrafficCalves = static_cast<std::uint16_t>(s.trafficCalves);
    h.SeasonIndex = 1;
    h.SeasonChances = static_cast<std::int32_t>(3 * m.SummerTotal);
    m.Rov.Vargdodade = static_cast<std::int32_t>(s.wolfKills);
    m.Rov.Bjorndodade = static_cast<std::int32_t>(s.bearKills);
    m.CurrentCarryingCapacity = s.capacity;
    TargetSet targets;
    targets.QuotaBulls = static_cast<float>(s.bulls);
    targets.QuotaCows = static_cast<float>(s.cows);
    targets.QuotaCalves = static_cast<float>(s.calves);
    const double total = s.bulls + s.cows + s.calves;
    targets.QuotaPerKha = static_cast<float>(total / m.HuntingAreaKha);
    targets.BullShareTarget = s.bulls + s.cows > 0 ? static_cast<float>(s.bulls / (s.bulls + s.cows)) : 0.5f;
    m.CalfShareTarget = total > 0 ? static_cast<std::uint32_t>(std::lround(100 * s.calves / total)) : 0;
    HuntRules rules;
    SwitchOffRules(rules);
    RandomSource random(seed);
    ScriptedHost host;
    SeasonState state{m, h, targets, rules, random, host};
    SeasonSettings settings;
    settings.HistoricalData = true;
    settings.YearsWithHarvest = 100;
    EXPECT_FALSE(Planering(state, settings).failed);
    return {m.SummerDensity, m.WinterDensity, m.CalvesPerCow, m.SummerAdults > 0 ? m.SummerBulls / m.SummerAdults : 0,
            m.HarvestTotal};
}

void expectClose(const SimulatedYear& replay, const SimulatedYear& window, double tolerance, const std::string& what)
{
    EXPECT_NEAR(replay.winterDensity, window.winterDensity, tolerance * window.winterDensity) << what;
    EXPECT_NEAR(replay.summerDensity, window.summerDensity, tolerance * window.summerDensity) << what;
    EXPECT_NEAR(replay.calvesPerCow, window.calvesPerCow, tolerance) << what;
    EXPECT_NEAR(replay.bullShare, window.bullShare, tolerance) << what;
    EXPECT_NEAR(replay.harvest, window.harvest, tolerance * window.harvest + 0.5) << what;
}

} // namespace

// Without harvest the replay's seasons are the window's, but for the window's calves at foot,
// which it rounds to whole cows of each age (a few calves in a population of two thousand).
TEST(HistoryReplay, WithoutHarvestTheSeasonsAreTheWindowsUnrounded)
{
    const ModelState settled = settledModel();
    const HistorySeason seasons[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 26.4},      {0, 0, 0, 4, 6, 9, 0, 0, 26.4}, {0, 0, 0, 2, 3, 4, 60, 0, 24},
        {0, 0, 0, 2, 3, 4, 60, 30, 22},      {0, 0, 0, 0, 0, 0, 0, 40, 30},
    };
    ModelState replay = settled, window = settled;
    for (std::size_t k = 0; k < std::size(seasons); ++k) {
        const SimulatedYear r = ReplaySeason(replay, seasons[k]);
        const SimulatedYear w = windowSeason(window, seasons[k], 1);
        expectClose(r, w, 0.004, "season " + std::to_string(k));
        EXPECT_EQ(r.harvest, 0);
    }
}

// With a harvest the replay takes what the window's hunt takes on average over its draws:
// the bulls by age, the cows from the females without a calf (and some of the mothers whose
// calf was shot), the calves from their mothers.
TEST(HistoryReplay, AHuntedSeasonIsTheMeanOfTheWindowsHunts)
{
    const ModelState settled = settledModel();
    const double n = settled.WinterTotal;
    const HistorySeason seasons[] = {
        {0.06 * n, 0.06 * n, 0.10 * n, 2, 3, 4, 0, 0, 26.4}, // the usual split
        {0.12 * n, 0.02 * n, 0.04 * n, 0, 0, 0, 0, 0, 26.4}, // mostly bulls
        {0.02 * n, 0.10 * n, 0.02 * n, 0, 0, 0, 0, 0, 26.4}, // mostly cows, few calves shot
    };
    for (std::size_t k = 0; k < std::size(seasons); ++k) {
        ModelState replay = settled;
        const SimulatedYear r = ReplaySeason(replay, seasons[k]);
        SimulatedYear mean;
        AgeArray females{}, males{};
        constexpr int Seeds = 40;
        for (int seed = 1; seed <= Seeds; ++seed) {
            ModelState window = settled;
            const SimulatedYear w = windowSeason(window, seasons[k], static_cast<std::uint64_t>(seed));
            for (int a = 0; a < AgeCount; ++a) {
                females[a] += window.WinterFemales[a] / Seeds;
                males[a] += window.WinterMales[a] / Seeds;
            }
            mean.winterDensity += w.winterDensity / Seeds;
            mean.summerDensity += w.summerDensity / Seeds;
            mean.calvesPerCow += w.calvesPerCow / Seeds;
            mean.bullShare += w.bullShare / Seeds;
            mean.harvest += w.harvest / Seeds;
        }
        expectClose(r, mean, 0.01, "season " + std::to_string(k));
        // Who was shot shows in the winter population by age: the young cows, which lead fewer
        // calves, are shot more often than their numbers say.
        for (int a = 1; a <= 19; ++a) {
            EXPECT_NEAR(replay.WinterFemales[a], females[a], 0.004 * n) << "season " << k << ", age " << a;
            EXPECT_NEAR(replay.WinterMales[a], males[a], 0.004 * n) << "season " << k << ", age " << a;
        }
    }
}

// The settle meets its targets, and from a state settled for settings a few per cent away it
// needs a few dozen years; with a target the population cannot reach unhunted it settles where
// the population holds without harvest.
TEST(SettledModel, MeetsItsTargetsAndSettlesQuicklyFromANearbyState)
{
    const ModelState settled = settledModel();
    EXPECT_NEAR(settled.WinterTotal / settled.HuntingAreaKha, settled.TargetWinterDensity, 1e-6);
    EXPECT_NEAR(settled.SummerBullShare, settled.BullShareGoal, 1e-6);
    for (double factor : {1.04, 0.96}) {
        ModelState m = settled;
        m.TargetWinterDensity *= factor;
        const SettleResult r = SettleModel(m);
        EXPECT_TRUE(r.settled) << factor;
        EXPECT_LT(r.years, 80) << factor;
        EXPECT_NEAR(m.WinterTotal / m.HuntingAreaKha, m.TargetWinterDensity, 1e-6 * m.TargetWinterDensity);
    }
    ModelState unreachable = settled;
    unreachable.TargetWinterDensity = 3 * unreachable.CurrentCarryingCapacity;
    const SettleResult r = SettleModel(unreachable);
    EXPECT_TRUE(r.settled);
    EXPECT_EQ(unreachable.HarvestRate, 0);
    EXPECT_LT(unreachable.WinterTotal / unreachable.HuntingAreaKha, unreachable.TargetWinterDensity);
    ModelState next = unreachable;
    ASSERT_TRUE(Processpop(next, FoodHistoryReset{false}));
    EXPECT_NEAR(next.WinterTotal, unreachable.WinterTotal, 1e-6 * unreachable.WinterTotal);
}
