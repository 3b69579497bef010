/*
 * Covers the outlook engine and its summaries. Quantile and SummariseFutures turn many simulated
 * futures into per-season percentile bands, threshold risks and goal shares. RunOutlook first
 * calls an OutlookStart callback on a workspace and returns nothing if that start fails. Otherwise
 * it runs the requested futures for each hunting alternative on worker threads, reports progress,
 * honours a cancel flag and seeds each future from the run seed. The last test shows that the
 * results do not depend on how the start state reaches each future.
 */
#include "app/session/FormShow.h"
#include "app/state/Workspace.h"
#include "outlook/OutlookEngine.h"
#include "outlook/OutlookSummary.h"
#include "storage/FolderSetup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace ravik;

namespace {

// Runs a first start with one folder for all three paths and reports whether the model settled;
// RunOutlook treats false as a failed start.
const OutlookStart FirstStartIn = [](Workspace& ws, const std::string& folder) {
    FirstStart(ws, FolderEnvironment{folder, folder, folder});
    return ws.runUntilSettled();
};

// Index of the winter density in each season's per-quantity arrays.
constexpr auto Winter = static_cast<std::size_t>(OutlookQuantity::WinterDensity);

// Meat is ten times the density, so an expected meat of 40 means a mean density of 4 across the
// futures.
FutureSeason winter(double density)
{
    FutureSeason s;
    s.values[Winter] = density;
    s.meatKg = density * 10;
    return s;
}

} // namespace

TEST(OutlookSummary, QuantilesInterpolateBetweenOrderStatistics)
{
    const std::vector<double> values{1, 2, 3, 4, 5};
    // Percentiles interpolate at position p × (n − 1). For 0.1, 0.4 of the way from 1 to 2 gives
    // 1.4. For 0.975, position 3.9 gives 4.9. One value is returned as it is, and an empty list
    // gives 0.
    EXPECT_DOUBLE_EQ(Quantile(values, 0), 1);
    EXPECT_DOUBLE_EQ(Quantile(values, 0.5), 3);
    EXPECT_DOUBLE_EQ(Quantile(values, 0.1), 1.4);
    EXPECT_DOUBLE_EQ(Quantile(values, 0.975), 4.9);
    EXPECT_DOUBLE_EQ(Quantile(values, 1), 5);
    EXPECT_DOUBLE_EQ(Quantile({7}, 0.025), 7);
    EXPECT_DOUBLE_EQ(Quantile({}, 0.5), 0);
}

TEST(OutlookSummary, RisksCountFuturesBelowTheThresholdAndThoseThatStayWithinTheGoal)
{
    // Four futures of three seasons; the goal interval is 4..8, the threshold 3.
    const std::vector<std::vector<FutureSeason>> futures = {
        {winter(6), winter(5), winter(4)},
        {winter(6), winter(9), winter(6)}, // leaves the goal in season 2 and never counts again
        {winter(2), winter(5), winter(6)},
        {winter(6), winter(2), winter(0)},
    };
    // Below is the share of futures under 3 in that season (one in four each year). Within counts
    // only futures that stayed in 4..8 in every season so far. Season 1 gives 0.75, with 2
    // outside. Season 2 gives 0.25, because 9 and 2 fall out. Season 3 stays 0.25, because the
    // third future's 6 no longer counts after its early 2.
    const auto seasons = SummariseFutures(futures, 3, std::pair{4.0, 8.0});
    ASSERT_EQ(seasons.size(), 3u);
    const double below[] = {0.25, 0.25, 0.25};
    const double within[] = {0.75, 0.25, 0.25};
    for (std::size_t y = 0; y < 3; ++y) {
        // Seasons are numbered from 1.
        EXPECT_EQ(seasons[y].year, static_cast<int>(y + 1));
        EXPECT_DOUBLE_EQ(seasons[y].pBelowThreshold, below[y]);
        ASSERT_TRUE(seasons[y].pWithinGoal);
        EXPECT_DOUBLE_EQ(*seasons[y].pWithinGoal, within[y]);
    }
    EXPECT_DOUBLE_EQ(seasons[0].bands[Winter].p50, 6);
    EXPECT_DOUBLE_EQ(seasons[2].expectedMeatKg, 40);
    // Without a goal interval the goal share stays empty.
    EXPECT_FALSE(SummariseFutures(futures, 3, std::nullopt)[0].pWithinGoal);
}

TEST(OutlookEngine, TheStartDensityIsTheEstimateWithoutSpreadAndDrawnFromItsSpreadOtherwise)
{
    OutlookSettings settings;
    settings.runs = 12;
    settings.years = 1;
    settings.seed = 3;
    settings.threads = 2;
    // A zero quota per kha.
    const HuntChoice noHunt{0.0f, std::nullopt, std::nullopt, true, {}};
    const auto fixed = RunOutlook(FirstStartIn, {noHunt}, settings);
    ASSERT_TRUE(fixed);
    const OutlookBand& same = fixed->alternatives[0].seasons[0].bands[Winter];
    // No hunt: the season grows the start alike in every future.
    EXPECT_EQ(same.p2_5, same.p97_5);
    EXPECT_GT(same.p50, fixed->startDensity);
    EXPECT_DOUBLE_EQ(fixed->threshold, fixed->startDensity / 2);

    settings.densitySpread = 2; // two standard deviations: one moose per 1000 ha each
    const auto drawn = RunOutlook(FirstStartIn, {noHunt}, settings);
    ASSERT_TRUE(drawn);
    const OutlookBand& spread = drawn->alternatives[0].seasons[0].bands[Winter];
    EXPECT_LT(spread.p2_5, spread.p50);
    EXPECT_LT(spread.p50, spread.p97_5);
    EXPECT_NEAR(spread.p50, same.p50, 1.5);
    // The width of the fan is bounded by the start spread, scaled by the season's growth.
    EXPECT_LT(spread.p97_5 - spread.p2_5, 4 * 2 * same.p50 / fixed->startDensity);
    EXPECT_GE(spread.p2_5, 0);
}

TEST(OutlookEngine, ACancelledRunStopsAndSaysSo)
{
    OutlookSettings settings;
    settings.runs = 50;
    settings.years = 2;
    settings.threads = 2;
    std::atomic<bool> cancel{false};
    std::atomic<int> reported{0};
    // The callback sees the total number of futures and a running count starting at 1; the flag is
    // raised after the third finished future.
    const auto result = RunOutlook(FirstStartIn, {HuntChoice{}}, settings, &cancel, [&](int done, int total) {
        EXPECT_EQ(total, 50);
        EXPECT_GE(done, 1);
        ++reported;
        if (done >= 3)
            cancel = true;
    });
    // A cancelled run still returns a result, marked cancelled and without alternatives, and stops
    // before all 50 futures are reported.
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->cancelled);
    EXPECT_TRUE(result->alternatives.empty());
    EXPECT_LT(reported.load(), 50);
}

TEST(OutlookEngine, AStartThatFailsGivesNoResult)
{
    OutlookSettings settings;
    settings.runs = 3;
    settings.years = 1;
    const OutlookStart failing = [](Workspace&, const std::string&) { return false; };
    // A start that returns false yields no result at all.
    EXPECT_FALSE(RunOutlook(failing, {HuntChoice{}}, settings));
}

TEST(OutlookEngine, FutureSeedsKeepTheRunSeedFirstAndDiffer)
{
    // Future 0 uses the run seed itself. The other futures get seeds that differ from each other,
    // from the run seed plus one, and from the same future under another run seed.
    EXPECT_EQ(OutlookFutureSeed(42, 0), 42u);
    EXPECT_NE(OutlookFutureSeed(42, 1), OutlookFutureSeed(42, 2));
    EXPECT_NE(OutlookFutureSeed(42, 1), 43u);
    EXPECT_NE(OutlookFutureSeed(42, 1), OutlookFutureSeed(43, 1));
}

TEST(OutlookEngine, FuturesCopyingOneStartMatchFuturesMakingTheirOwn)
{
    OutlookSettings settings;
    settings.runs = 6;
    settings.years = 3;
    settings.seed = 9;
    settings.threads = 2;
    settings.densitySpread = 1;
    const std::vector<HuntChoice> alternatives{HuntChoice{2.5f, 50u, 0.55f, true, {{4, 2, 4}}},
                                               HuntChoice{4.0f, std::nullopt, std::nullopt, false, {}}};
    // The same futures are run three ways: from one shared start (the default), from a start that
    // leaves seeding to the clock, and with startEveryFuture. Every band and the expected meat
    // must agree exactly, so each future's randomness comes only from its own seed.
    const auto copied = RunOutlook(FirstStartIn, alternatives, settings);
    // The window's workspace seeds each press from the clock; its copies still hunt by the
    // futures' own seeds.
    const OutlookStart clockSeeded = [](Workspace& ws, const std::string& folder) {
        const bool ok = FirstStartIn(ws, folder);
        ws.fixedSeed = false;
        return ok;
    };
    const auto fromClockSeeded = RunOutlook(clockSeeded, alternatives, settings);
    settings.startEveryFuture = true;
    const auto ownStarts = RunOutlook(FirstStartIn, alternatives, settings);
    ASSERT_TRUE(copied && ownStarts && fromClockSeeded);
    ASSERT_EQ(copied->alternatives.size(), 2u);
    for (const OutlookResult* other : {&*ownStarts, &*fromClockSeeded}) {
        EXPECT_EQ(copied->startDensity, other->startDensity);
        for (std::size_t a = 0; a < 2; ++a)
            for (std::size_t y = 0; y < 3; ++y) {
                const OutlookSeason& c = copied->alternatives[a].seasons[y];
                const OutlookSeason& o = other->alternatives[a].seasons[y];
                for (std::size_t q = 0; q < OutlookQuantityCount; ++q) {
                    EXPECT_EQ(c.bands[q].p2_5, o.bands[q].p2_5) << a << " " << y << " " << q;
                    EXPECT_EQ(c.bands[q].p50, o.bands[q].p50) << a << " " << y << " " << q;
                    EXPECT_EQ(c.bands[q].p97_5, o.bands[q].p97_5) << a << " " << y << " " << q;
                }
                EXPECT_EQ(c.expectedMeatKg, o.expectedMeatKg);
            }
    }
}
