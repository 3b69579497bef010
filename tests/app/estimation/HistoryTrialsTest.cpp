#include "app/estimation/HistoryTrials.h"
#include "app/estimation/LikelihoodEstimation.h"
#include "app/estimation/TrialReplay.h"
#include "app/state/Workspace.h"
#include "calibration/SettledModel.h"
#include "core/PrivateFolder.h"
#include "hunt/HuntRules.h"
#include "support/AreaSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ravik;
using ravik::test::AreaSession;

namespace {

// The test area imported, its start year chosen, nothing estimated. Its young forest, traffic
// and predators change from year to year, so that a season that reads another year's shows.
struct AreaForTrials
{
    AreaSession s;
    Workspace& ws = s.ws();
    PrivateFolder folder{"ravik-test"};

    AreaForTrials()
    {
        ravik::test::AreaAnswerText answer(12);
        for (std::size_t i = 0; i < answer.years.size(); ++i) {
            std::array<std::string, 21>& f = answer.years[i].f;
            f[9] = std::to_string(50000 + 4000 * i);
            f[15] = std::to_string(i % 4);
            f[16] = std::to_string(2 * i);
            f[17] = std::to_string(3 + i);
            f[19] = std::to_string(i % 3);
            f[20] = std::to_string(2 + i);
        }
        s.server.statistics = answer.text();
        s.choose();
    }

    ReplayTrial trial(int density, int capacity, double trend = 0) const
    {
        return {ws.controls[ControlId::Trk_density] + density, ws.controls[ControlId::Trk_barkraftovrig] + capacity,
                trend, ws.seedValue, MortalityOf(ws)};
    }
    static HistoryTrial historyTrial(const ReplayTrial& t)
    {
        return {static_cast<double>(t.densityPosition), static_cast<double>(t.capacityPosition), t.capacityTrend, {},
                t.mortality};
    }
};

// What one of the window's seasons ran under.
struct SeasonInputs
{
    double capacity, wolves, bears, trafficBulls, trafficCows, trafficCalves;
};

} // namespace

// The settle ends where the window's model run of 4 000 years ends, by age, within a few tenths
// of a per cent of the population: at the target density, at a target the population cannot
// reach unhunted, and with a trend (which the settle does not read).
TEST(HistoryTrials, TheSettledStartIsTheLongModelRunsEnd)
{
    AreaForTrials area;
    for (const ReplayTrial& t : {area.trial(0, 0), area.trial(30, -40), area.trial(-20, 60), area.trial(200, -100, 2)}) {
        ScriptedHost host;
        SystemClock clock;
        Workspace run(host, clock);
        PrepareTrialStart(run, area.ws, t, area.folder.path());
        ModelState settled = run.model;
        const SettleResult r = SettleModel(settled);
        EXPECT_TRUE(r.settled);
        run.timers.setEnabled(run.runTimer, true);
        run.timers.runWhile([&run] { return run.timers.enabled(run.runTimer); }, run.timers.now() + 120000);
        const ModelState& longRun = run.model;
        ASSERT_TRUE(longRun.RunFinished);
        const std::string what = std::to_string(t.densityPosition) + "/" + std::to_string(t.capacityPosition);
        EXPECT_NEAR(settled.WinterTotal, longRun.WinterTotal, 0.005 * longRun.WinterTotal) << what;
        for (int a = 0; a < AgeCount; ++a) {
            EXPECT_NEAR(settled.WinterFemales[a], longRun.WinterFemales[a], 0.002 * longRun.WinterTotal) << what << " " << a;
            EXPECT_NEAR(settled.WinterMales[a], longRun.WinterMales[a], 0.002 * longRun.WinterTotal) << what << " " << a;
        }
    }
}

// The seasons the replay takes from the area are those the window's replay of the same
// settings runs under: each season's capacity along the trend, its predators and its traffic.
TEST(HistoryTrials, TheSeasonsRunUnderTheWindowsReplaysConditions)
{
    AreaForTrials area;
    for (const ReplayTrial& t : {area.trial(0, 0, 1.5), area.trial(10, -20, -3)}) {
        const HistoryTrials trials(area.ws, area.folder.path());
        ASSERT_TRUE(trials.ready());
        const std::vector<HistorySeason> seasons = trials.seasonsOf(AreaForTrials::historyTrial(t));
        ScriptedHost host;
        SystemClock clock;
        Workspace w(host, clock);
        PrepareTrialStart(w, area.ws, t, area.folder.path());
        std::vector<SeasonInputs> window;
        w.seasonRun = [&w, &window] {
            const ModelState& m = w.model;
            window.push_back({m.CurrentCarryingCapacity, static_cast<double>(m.Rov.Vargdodade),
                              static_cast<double>(m.Rov.Bjorndodade), static_cast<double>(w.hunt.TrafficBulls),
                              static_cast<double>(w.hunt.TrafficCows), static_cast<double>(w.hunt.TrafficCalves)});
        };
        w.timers.setEnabled(w.runTimer, true);
        w.timers.setEnabled(w.replayTimer, true);
        w.timers.runWhile(
            [&] { return (w.timers.enabled(w.replayTimer) || w.timers.enabled(w.runTimer)) && window.size() < seasons.size(); },
            w.timers.now() + 120000);
        ASSERT_EQ(window.size(), seasons.size());
        for (std::size_t k = 0; k < seasons.size(); ++k) {
            const HistorySeason& s = seasons[k];
            const SeasonInputs& in = window[k];
            EXPECT_NEAR(s.capacity, in.capacity, 1e-9 * in.capacity) << "season " << k;
            EXPECT_EQ(s.wolfKills, in.wolves) << "season " << k;
            EXPECT_EQ(s.bearKills, in.bears) << "season " << k;
            EXPECT_EQ(s.trafficBulls, in.trafficBulls) << "season " << k;
            EXPECT_EQ(s.trafficCows, in.trafficCows) << "season " << k;
            EXPECT_EQ(s.trafficCalves, in.trafficCalves) << "season " << k;
        }
    }
}

// On observations the replay itself made, the estimate finds the settings that made them, and
// every number of it is the same with one thread as with three.
TEST(HistoryTrials, OnItsOwnDataTheEstimateIsTheTruthOnAnyThreads)
{
    AreaForTrials area;
    const HistoryTrials trials(area.ws, area.folder.path());
    const HistoryTrial truth = AreaForTrials::historyTrial(area.trial(12, -15, -1.5));
    const ReplayRun run = trials.run(truth);
    ASSERT_TRUE(run.complete);
    for (std::size_t i = 0; i < run.years.size(); ++i) {
        TStatistics& y = area.ws.area.AreaYears[static_cast<std::size_t>(area.ws.area.StartYearIndex) + i];
        y.obs = 0.03 * run.years[i].summerDensity;
        y.reprod = run.years[i].calvesPerCow;
        y.tjurobs = run.years[i].bullShare;
    }
    LikelihoodEstimateSettings settings;
    settings.replay = LikelihoodReplay::Deterministic;
    settings.search.mortalityPriorSd = 0;
    settings.threads = 1;
    const LikelihoodEstimate one = EstimateByLikelihood(area.ws, settings);
    settings.threads = 3;
    const LikelihoodEstimate three = EstimateByLikelihood(area.ws, settings);
    ASSERT_TRUE(one.ok);
    const double trueWinter = run.years.back().winterDensity;
    EXPECT_NEAR(one.winterDensity, trueWinter, 0.01 * trueWinter);
    EXPECT_NEAR(one.fit.best.x[0], truth.densityPosition, 0.02 * truth.densityPosition);
    EXPECT_LE(one.fit.winter80.low, trueWinter);
    EXPECT_GE(one.fit.winter80.high, trueWinter);
    EXPECT_EQ(one.fit.best.x, three.fit.best.x);
    EXPECT_EQ(one.winterDensity, three.winterDensity);
    EXPECT_EQ(one.fit.winter80.low, three.fit.winter80.low);
    EXPECT_EQ(one.fit.winter95.high, three.fit.winter95.high);
    EXPECT_EQ(one.fit.evaluations, three.fit.evaluations);
}

// "Fortsätt från Ravik:s sannolikhetsskattning": the window's own replay (rounded positions,
// the hunt's random numbers) from the estimate's settings ends inside the estimate's 80 % interval.
TEST(HistoryTrials, TheWindowsReplayFromTheEstimateEndsInsideItsInterval)
{
    AreaForTrials area;
    LikelihoodEstimateSettings settings;
    settings.replay = LikelihoodReplay::Deterministic;
    const LikelihoodEstimate e = EstimateByLikelihood(area.ws, settings);
    ASSERT_TRUE(e.ok);
    Workspace& ws = area.ws;
    ApplyLikelihoodEstimate(ws, e);
    const auto lastYear = [&ws] {
        return ws.model.HuntMode
               && seasonRecordIndex(ws.area.StartYearIndex, ws.hunt.SeasonIndex) == ws.area.AreaHeader.YearsWithHarvest;
    };
    ws.timers.runWhile([&] { return !lastYear(); }, ws.timers.now() + 120000);
    ASSERT_TRUE(lastYear());
    EXPECT_GE(ws.model.WinterDensity, e.fit.winter80.low);
    EXPECT_LE(ws.model.WinterDensity, e.fit.winter80.high);
    EXPECT_NEAR(ws.model.WinterDensity, e.winterDensity, 0.05 * e.winterDensity);
}
