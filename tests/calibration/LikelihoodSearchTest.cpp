#include "calibration/LikelihoodSearch.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ravik;

namespace {

// Twelve observed years of an area whose density falls from 12 to about 7.5.
std::vector<ObservedYear> observedSeries()
{
    std::vector<ObservedYear> years;
    for (int i = 0; i < 12; ++i) {
        const double density = 12 * std::pow(0.96, i);
        years.push_back({0.03 * density, 0.8 - 0.03 * density, 0.4, 100});
    }
    return years;
}

// A stand-in for the replay in which the capacity changes nothing: the data cannot tell one
// capacity from another, as where predators rather than food hold a population down. The
// starting density (in tenths) sets the level, which the calves per cow show, and the trend the
// slope.
ReplayRun flatInCapacity(const LikelihoodPoint& x, unsigned)
{
    ReplayRun run;
    for (int i = 0; i < 12; ++i) {
        const double density = x[0] / 10 * std::pow(0.96 + x[2] / 1000, i);
        run.years.push_back({density, 0.9 * density, 0.8 - 0.03 * density, 0.4, 100});
    }
    run.complete = true;
    return run;
}

} // namespace

TEST(LikelihoodSearch, ThePriorOnTheCapacityDecidesWhatTheDataLeaveOpen)
{
    const LikelihoodBounds bounds{{40, 100, -15}, {300, 600, 15}};
    LikelihoodSearchSettings settings;
    settings.threads = 2;
    settings.capacityPrior = 220;
    const LikelihoodFit fit = FitLikelihood(observedSeries(), flatInCapacity, {150, 450, 0}, bounds, settings);
    ASSERT_TRUE(fit.best.feasible);
    // The capacity ends at the prior's centre; what the data do say stays as they say it.
    EXPECT_NEAR(fit.best.x[1], 220, 0.05 * 220);
    EXPECT_LT(fit.best.terms.prior, 0.01);
    EXPECT_NEAR(fit.best.lastWinterDensity, 12 * 0.9 * std::pow(0.96, 11), 0.3);
}

// The profile steps outwards until the fit is clearly worse than the 95 % level; the steps a
// wave of threads took beyond that are left out, so the fit rests on the same trials whatever
// the number of threads.
TEST(LikelihoodSearch, TheProfileEndsPastTheIntervalOnTheSameTrialsWhateverTheThreads)
{
    const LikelihoodBounds bounds{{40, 100, -15}, {300, 600, 15}};
    LikelihoodSearchSettings settings;
    settings.profileSteps = 12;
    const LikelihoodPoint start{150, 450, 0};
    // The progress's planned total falls as stages end early, and the count ends on it.
    std::vector<std::pair<int, int>> progress;
    settings.progress = [&progress](int done, int planned) { progress.emplace_back(done, planned); };
    std::vector<LikelihoodFit> fits;
    for (unsigned threads : {1u, 2u, 3u, 8u}) {
        settings.threads = threads;
        fits.push_back(FitLikelihood(observedSeries(), flatInCapacity, start, bounds, settings));
        settings.progress = nullptr;
    }
    const LikelihoodFit& one = fits.front();
    ASSERT_TRUE(one.best.feasible);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(one.evaluations, one.evaluations));
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i].second, std::max(progress[i - 1].second, progress[i].first)) << i;
    for (const LikelihoodFit& fit : fits) {
        EXPECT_EQ(fit.evaluations, one.evaluations);
        EXPECT_EQ(fit.best.x, one.best.x);
        EXPECT_EQ(fit.winter95.low, one.winter95.low);
        EXPECT_EQ(fit.winter95.high, one.winter95.high);
    }
    // Both sides went past the 95 % level, and stopped there: a longer profile adds nothing.
    const double f = one.lowestNll;
    bool beyondBelow = false, beyondAbove = false;
    for (const EvaluatedTrial& t : one.trials) {
        const bool beyond = 2 * (t.terms.total - f) > settings.cutoff95;
        beyondBelow |= beyond && t.x[0] < one.best.x[0] && t.lastWinterDensity < one.winter95.low;
        beyondAbove |= beyond && t.x[0] > one.best.x[0] && t.lastWinterDensity > one.winter95.high;
    }
    EXPECT_TRUE(beyondBelow);
    EXPECT_TRUE(beyondAbove);
    EXPECT_FALSE(one.intervalOpen);
    settings.profileSteps = 20;
    EXPECT_EQ(FitLikelihood(observedSeries(), flatInCapacity, start, bounds, settings).evaluations, one.evaluations);
}

namespace {

// The series of an area whose hunters' observations and calves say 14 moose per 1000 ha at the
// start where the truth is 12, seen through some noise: what the data say is off, as on real
// areas with model error.
std::vector<ObservedYear> misleadingSeries()
{
    std::vector<ObservedYear> years;
    for (int i = 0; i < 12; ++i) {
        const double density = 14 * std::pow(0.96, i);
        const double noise = (i % 3 == 0 ? 1 : -0.5) * (i % 2 == 0 ? 1 : -1);
        years.push_back({0.03 * density * std::exp(0.1 * noise), 0.8 - 0.03 * density + 0.04 * noise, 0.4, 100});
    }
    return years;
}

double trueWinter(int year)
{
    return 0.9 * 12 * std::pow(0.96, year);
}

} // namespace

// A survey at the truth pulls the estimate towards it, the more the narrower it is; a wide one
// changes little; without one the estimate is what the other data say.
TEST(LikelihoodSearch, APopulationSurveyPullsTheEstimateTowardsWhatItCounted)
{
    const LikelihoodBounds bounds{{40, 100, -15}, {300, 600, 15}};
    LikelihoodSearchSettings settings;
    settings.threads = 2;
    auto estimate = [&](double cv) {
        std::vector<ObservedYear> observed = misleadingSeries();
        for (int year : {3, 7, 10}) {
            observed[static_cast<std::size_t>(year)].surveyDensity = cv > 0 ? trueWinter(year) : 0;
            observed[static_cast<std::size_t>(year)].surveyCv = cv;
        }
        const LikelihoodFit fit = FitLikelihood(observed, flatInCapacity, {150, 450, 0}, bounds, settings);
        EXPECT_TRUE(fit.best.feasible);
        return fit;
    };
    const double truth = trueWinter(11);
    const LikelihoodFit none = estimate(0), narrow = estimate(0.05), wide = estimate(2.0);
    EXPECT_NEAR(none.best.lastWinterDensity, 14.0 / 12 * truth, 0.05 * truth);
    EXPECT_EQ(none.best.terms.surveys, 0);
    EXPECT_LT(std::abs(narrow.best.lastWinterDensity - truth), 0.5 * std::abs(none.best.lastWinterDensity - truth));
    EXPECT_GT(narrow.best.terms.surveys, 0);
    EXPECT_NEAR(wide.best.lastWinterDensity, none.best.lastWinterDensity, 0.03 * truth);
    // The narrow survey narrows the interval too.
    EXPECT_LT(narrow.winter95.high - narrow.winter95.low, none.winter95.high - none.winter95.low);
}
