#include "app/estimation/Estimation.h"
#include "app/estimation/LikelihoodEstimation.h"
#include "app/estimation/TrialReplay.h"
#include "app/state/Workspace.h"
#include "core/PrivateFolder.h"
#include "support/AreaSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace ravik;
using ravik::test::AreaSession;

namespace {

// The test area imported and replayed once, without the classic estimations: the state the
// likelihood estimator starts from.
struct ReplayedArea
{
    AreaSession s;
    Workspace& ws = s.ws();

    ReplayedArea()
    {
        s.choose();
        ws.timers.runWhile([this] { return EstimationChainBusy(ws); }, ws.timers.now() + 60000);
    }

    // The settings a replay with a known truth uses: away from where the import started.
    ReplayTrial truth() const
    {
        return {ws.controls[ControlId::Trk_density] + 12, ws.controls[ControlId::Trk_barkraftovrig] - 15, -1.5,
                ws.seedValue, {}};
    }

    // Replaces the area's observations by what a replay with `truth` shows, seen through
    // observation noise of the given sizes (none by default). Returns that replay.
    ReplayRun observe(const ReplayTrial& truth, std::mt19937_64* random = nullptr, double obsNoise = 0.1,
                      double calfNoise = 0.04, double bullNoise = 0.02)
    {
        ScriptedHost host;
        SystemClock clock;
        Workspace replay(host, clock);
        PrivateFolder folder("ravik-test");
        const ReplayRun run = RunTrialReplay(replay, ws, truth, folder.path());
        std::normal_distribution<double> normal(0, 1);
        auto draw = [&](double size) { return random ? size * normal(*random) : 0.0; };
        for (std::size_t i = 0; i < run.years.size(); ++i) {
            TStatistics& y = ws.area.AreaYears[static_cast<std::size_t>(ws.area.StartYearIndex) + i];
            const SimulatedYear& s = run.years[i];
            y.obs = 0.03 * s.summerDensity * std::exp(draw(obsNoise));
            y.reprod = s.calvesPerCow + draw(calfNoise);
            y.tjurobs = s.bullShare + draw(bullNoise);
        }
        return run;
    }
};

// A trial that starts from another trial's settled start (the same density and capacity, another
// trend) replays exactly what it replays when it settles its own start.
TEST(LikelihoodEstimation, ATrialFromASharedSettledStartReplaysAsItsOwn)
{
    ReplayedArea area;
    ScriptedHost host;
    SystemClock clock;
    Workspace replay(host, clock);
    PrivateFolder folder("ravik-test");
    ReplayTrial trial = area.truth();
    SettledStarts settled;
    ASSERT_TRUE(RunTrialReplay(replay, area.ws, trial, folder.path(), &settled).complete);
    ASSERT_TRUE(settled.find(trial));
    for (double trend : {0.5, -1.5}) {
        trial.capacityTrend = trend;
        const ReplayRun shared = RunTrialReplay(replay, area.ws, trial, folder.path(), &settled);
        const ReplayRun own = RunTrialReplay(replay, area.ws, trial, folder.path());
        ASSERT_TRUE(shared.complete && own.complete);
        ASSERT_EQ(shared.years.size(), own.years.size());
        for (std::size_t i = 0; i < own.years.size(); ++i) {
            EXPECT_EQ(shared.years[i].winterDensity, own.years[i].winterDensity) << "year " << i;
            EXPECT_EQ(shared.years[i].calvesPerCow, own.years[i].calvesPerCow) << "year " << i;
            EXPECT_EQ(shared.years[i].bullShare, own.years[i].bullShare) << "year " << i;
            EXPECT_EQ(shared.years[i].harvest, own.years[i].harvest) << "year " << i;
        }
    }
}

TEST(LikelihoodEstimation, OnDataTheReplaySimulatedWithoutNoiseTheMinimumIsAtTheTruth)
{
    ReplayedArea area;
    const ReplayTrial truth = area.truth();
    const ReplayRun run = area.observe(truth);
    ASSERT_TRUE(run.complete);
    const double trueWinter = run.years.back().winterDensity;
    const LikelihoodTerms atTruth = NegativeLogLikelihood(ObservedHistory(area.ws), run);

    LikelihoodEstimateSettings settings;
    settings.threads = 2;
    // The likelihood alone, without the weak priors of the trend and the mortality (which pull
    // the trend of -1.5 a little towards 0); the mortality is fitted (it is fixed by default).
    settings.adultMortalityBelow = FittedAdultMortalityBelow;
    settings.adultMortalityAbove = FittedAdultMortalityAbove;
    settings.search.trendPriorSd = 0;
    settings.search.mortalityPriorSd = 0;
    const LikelihoodEstimate e = EstimateByLikelihood(area.ws, settings);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.mortality, MortalityOf(area.ws));
    // No setting the search tried fits better than the truth, and what it found is the truth's
    // population.
    EXPECT_GE(e.fit.lowestNll, atTruth.total - 1e-9);
    EXPECT_NEAR(e.winterDensity, trueWinter, 0.02 * trueWinter);
    EXPECT_NEAR(e.densityPosition, truth.densityPosition, 2);
    EXPECT_LE(e.fit.winter95.low, trueWinter);
    EXPECT_GE(e.fit.winter95.high, trueWinter);
    EXPECT_GT(e.fit.evaluations, 50);
}

// A short search on two threads: enough to compare two estimates of the same area.
LikelihoodEstimateSettings SmallSearch()
{
    LikelihoodEstimateSettings settings;
    settings.threads = 2;
    settings.search.grid = {3, 2, 2};
    settings.search.localStarts = 1;
    settings.search.localEvaluations = 15;
    settings.search.profileSteps = 3;
    settings.search.profileEvaluations = 8;
    return settings;
}

// A survey the estimate cannot use (a year outside the replay) leaves it exactly as without
// surveys: the surveys' term adds nothing where there is none, and the search meets the same
// trials.
TEST(LikelihoodEstimation, WithoutASurveyInTheReplayedYearsTheEstimateIsUnchanged)
{
    ReplayedArea area;
    LikelihoodEstimateSettings settings = SmallSearch();
    const LikelihoodEstimate without = EstimateByLikelihood(area.ws, settings);
    settings.surveys.push_back({1990, 8.0, 0.2, SurveyMethod::Aerial});
    const LikelihoodEstimate outside = EstimateByLikelihood(area.ws, settings);
    ASSERT_TRUE(without.ok);
    ASSERT_TRUE(outside.ok);
    ASSERT_EQ(outside.surveys.size(), 1u);
    EXPECT_FALSE(outside.surveys[0].used);
    EXPECT_EQ(outside.winterDensity, without.winterDensity);
    EXPECT_EQ(outside.fit.best.terms.total, without.fit.best.terms.total);
    EXPECT_EQ(outside.fit.best.terms.surveys, 0);
    EXPECT_EQ(outside.fit.winter80.low, without.fit.winter80.low);
    EXPECT_EQ(outside.fit.winter95.high, without.fit.winter95.high);
    EXPECT_EQ(outside.fit.evaluations, without.fit.evaluations);
    EXPECT_EQ(outside.mortality, MortalityOf(area.ws)) << "the mortality stays as imported by default";
}

} // namespace

namespace {

// Over many hunt seeds and draws of observation noise, the profile-likelihood intervals of data
// the replay itself simulated cover the true density about as often as their level says (a
// smaller search than the estimator's own, to keep the test short).
TEST(LikelihoodEstimation, IntervalsCoverTheTruthAtAboutTheirLevelOverManySeeds)
{
    constexpr int Replicates = 24;
    int covered80 = 0, covered95 = 0, fitted = 0;
    std::mt19937_64 random(2012);
    for (int k = 0; k < Replicates; ++k) {
        ReplayedArea area;
        area.ws.seedValue = 1000 + static_cast<std::uint64_t>(k);
        const ReplayRun run = area.observe(area.truth(), &random);
        ASSERT_TRUE(run.complete);
        const double truth = run.years.back().winterDensity;

        LikelihoodEstimateSettings settings;
        settings.threads = 2;
        settings.search.grid = {5, 3, 3};
        settings.search.localStarts = 1;
        settings.search.localEvaluations = 40;
        settings.search.profileSteps = 6;
        settings.search.profileStep = 0.05;
        settings.search.profileEvaluations = 15;
        // The replay is the model that made the data.
        settings.search.modelDiscrepancy80 = settings.search.modelDiscrepancy95 = 0;
        const LikelihoodEstimate e = EstimateByLikelihood(area.ws, settings);
        if (!e.ok)
            continue;
        ++fitted;
        covered80 += e.fit.winter80.low <= truth && truth <= e.fit.winter80.high;
        covered95 += e.fit.winter95.low <= truth && truth <= e.fit.winter95.high;
    }
    ASSERT_EQ(fitted, Replicates);
    std::printf("80 %%: %d of %d, 95 %%: %d of %d\n", covered80, Replicates, covered95, Replicates);
    // Binomial spread of 24 replicates: a standard deviation of 8 points at 80 %, 4.5 at 95 %.
    EXPECT_GE(covered80, 14) << covered80 << " of " << Replicates;
    EXPECT_LE(covered80, 23) << covered80 << " of " << Replicates;
    EXPECT_GE(covered95, 19) << covered95 << " of " << Replicates;
}

// Two surveys of one year both count (an aerial and a pellet-group count): they weigh as one
// survey at their precision-weighted mean, not as the later one alone.
TEST(LikelihoodEstimation, TwoSurveysOfOneYearCountAsOneAtTheirCombinedPrecision)
{
    ReplayedArea area;
    LikelihoodEstimateSettings settings = SmallSearch();
    const LikelihoodEstimate plain = EstimateByLikelihood(area.ws, settings);
    ASSERT_TRUE(plain.ok);
    const int year = plain.lastYear;
    const double d1 = plain.winterDensity * 0.8, d2 = plain.winterDensity * 0.9;
    settings.surveys = {{year, d1, 0.2, SurveyMethod::Aerial}, {year, d2, 0.3, SurveyMethod::PelletGroup}};
    const LikelihoodEstimate both = EstimateByLikelihood(area.ws, settings);
    // The same as one survey at the precision-weighted mean of the two log densities.
    const double p1 = 1 / std::pow(SurveyLogSd(0.2), 2), p2 = 1 / std::pow(SurveyLogSd(0.3), 2);
    const double combined = std::exp((p1 * std::log(d1) + p2 * std::log(d2)) / (p1 + p2));
    settings.surveys = {{year, combined, std::sqrt(std::expm1(1 / (p1 + p2))), SurveyMethod::Other}};
    const LikelihoodEstimate one = EstimateByLikelihood(area.ws, settings);
    ASSERT_TRUE(both.ok);
    ASSERT_TRUE(one.ok);
    ASSERT_EQ(both.surveys.size(), 2u);
    EXPECT_TRUE(both.surveys[0].used && both.surveys[1].used);
    EXPECT_NE(both.winterDensity, plain.winterDensity);
    EXPECT_NEAR(both.winterDensity, one.winterDensity, 1e-9 * one.winterDensity);
    EXPECT_EQ(both.fit.evaluations, one.fit.evaluations);
}

} // namespace
