/*
 * Tests the likelihood that scores a replayed run against observed years, the interval read from a
 * set of evaluated trials, and the warnings on data too thin to carry an estimate. The shared
 * Series builds ten replayed years and observations that match them exactly, so each likelihood
 * test changes one field and checks the term of NegativeLogLikelihood that it moves. The interval
 * test gives ProfileInterval hand-built trials with a lowest value and a cutoff. The warnings test
 * gives LikelihoodWarnings observed years, an area and a fit, and compares the start of each
 * warning.
 */
#include "calibration/LikelihoodObjective.h"
#include "calibration/LikelihoodSearch.h"
#include "calibration/LikelihoodWarnings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ravik;

namespace {

// Ten replayed years with a density that falls and rises, and observations that follow them
// exactly: moose seen per hour 0.03 per moose per 1000 ha.
struct Series
{
    std::vector<ObservedYear> observed;
    ReplayRun run;

    Series()
    {
        run.complete = true;
        for (int i = 0; i < 10; ++i) {
            // S swings along a sine between about 7 and 13, so the series has a shape that one
            // scale factor cannot reproduce from a different shape.
            const double S = 10 + 3 * std::sin(i * 0.7);
            run.years.push_back({S, 0.8 * S, 0.5 + 0.01 * i, 0.35 - 0.005 * i, 100.0 + i});
            // Each observation is exactly 0.03 times the summer density, with the same calves,
            // bull share and harvest as the replayed year.
            observed.push_back({0.03 * S, 0.5 + 0.01 * i, 0.35 - 0.005 * i, 100.0 + i});
        }
    }
};

TEST(LikelihoodObjective, ExactSeriesSitAtTheNoiseFloorsAndTheScaleIsProfiledOut)
{
    Series s;
    const LikelihoodTerms exact = NegativeLogLikelihood(s.observed, s.run);
    // Observations proportional to the density give a profiled scale equal to their ratio, 0.03,
    // and leave every residual at zero.
    EXPECT_NEAR(exact.obsScale, 0.03, 1e-12);
    EXPECT_EQ(exact.observationYears, 10);
    // With zero residuals each year adds only the log of its noise floor, so ten years give ten
    // times that log.
    EXPECT_NEAR(exact.observations, 10 * std::log(MinLogObservationNoise), 1e-9);
    EXPECT_NEAR(exact.calves, 10 * std::log(MinShareNoise), 1e-9);
    // Observed and replayed harvests are equal in every year, so no penalty is added.
    EXPECT_EQ(exact.harvest, 0);

    // Observations on another scale say the same about the density.
    for (ObservedYear& y : s.observed)
        y.obsPerHour *= 2.5;
    // Scaling every observation by 2.5 only moves the profiled scale to 0.075; the residuals and
    // so the total stay the same.
    EXPECT_NEAR(NegativeLogLikelihood(s.observed, s.run).total, exact.total, 1e-9);

    // A simulated density of another shape fits worse.
    Series other;
    // A 30 % rise in one year's density cannot be absorbed by the single scale, so the observation
    // term grows by more than one.
    other.run.years[3].summerDensity *= 1.3;
    EXPECT_GT(NegativeLogLikelihood(other.observed, other.run).observations, exact.observations + 1);
}

TEST(LikelihoodObjective, MissingValuesAreLeftOutAndABrokenReplayIsInfinite)
{
    Series s;
    // A zeroed observation marks the year as missing, so it drops out of the observation and calf
    // terms and nine years remain.
    s.observed[2] = {0, 0, 0, 102};
    s.run.years[2] = {1e6, 1e6, 9, 9, 102}; // would ruin every term if it were compared
    const LikelihoodTerms t = NegativeLogLikelihood(s.observed, s.run);
    EXPECT_EQ(t.observationYears, 9);
    EXPECT_NEAR(t.calves, 9 * std::log(MinShareNoise), 1e-9);

    Series incomplete;
    incomplete.run.complete = false;
    // A replay that did not finish makes the total infinite, which rules its settings out.
    EXPECT_TRUE(std::isinf(NegativeLogLikelihood(incomplete.observed, incomplete.run).total));
    Series dead;
    dead.run.years[5].summerDensity = 0;
    // A year in which the population reached zero summer density gives an infinite total too.
    EXPECT_TRUE(std::isinf(NegativeLogLikelihood(dead.observed, dead.run).total));
}

TEST(LikelihoodObjective, HarvestTheReplayCouldNotTakeIsPenalised)
{
    // Animals of one year's real harvest (104) the replay did not take. A rounding of the hunt
    // costs nothing. The few that the hunt's chance can leave untaken at the true density cost
    // less than a fit of the observations tells apart: a sharper penalty let one hunt seed move
    // an estimate to a far-away optimum. A third of the harvest rules the settings out.
    struct Case
    {
        double missing, low, high;
    };
    for (const Case c : {Case{0.4, 0, 0}, Case{3, 0.01, 0.5}, Case{35, 15, 1e9}}) {
        Series s;
        // Year 4's replayed harvest falls short of the observed 104 by the case's amount, while
        // every other year still matches.
        s.run.years[4].harvest -= c.missing;
        const double penalty = NegativeLogLikelihood(s.observed, s.run).harvest;
        EXPECT_GE(penalty, c.low) << c.missing;
        EXPECT_LE(penalty, c.high) << c.missing;
    }
}

TEST(LikelihoodObjective, ASaturatingResponseIsFoundWhenTheObservationsSaturate)
{
    Series s;
    for (std::size_t i = 0; i < s.observed.size(); ++i) {
        const double S = s.run.years[i].summerDensity;
        // These observations level off: at S = 8 they are 0.2 where a proportional response would
        // give 0.4, so a half-saturation of 8 reproduces them exactly.
        s.observed[i].obsPerHour = 0.05 * S / (1 + S / 8);
    }
    const LikelihoodTerms proportional = NegativeLogLikelihood(s.observed, s.run);
    const LikelihoodTerms saturating =
        NegativeLogLikelihood(s.observed, s.run, {ObservationResponse::Saturating});
    // The fitted half-saturation must come out at exactly 8.
    EXPECT_EQ(saturating.halfSaturation, 8);
    // The saturating response must fit better than the proportional one by more than 5 units.
    EXPECT_LT(saturating.total, proportional.total - 5);
}

TEST(LikelihoodInterval, TakesTheValuesOfTrialsWithinTheCutoff)
{
    auto trial = [](double nll, double winter, bool feasible = true) {
        EvaluatedTrial t;
        t.terms.total = nll;
        t.lastWinterDensity = winter;
        t.feasible = feasible;
        return t;
    };
    // The last trial has the lowest value of all but is infeasible; the expected bounds show it is
    // ignored, because otherwise the high bound would be 100.
    const std::vector<EvaluatedTrial> trials{trial(10, 8), trial(10.5, 7), trial(11.9, 9.5), trial(12.1, 6),
                                             trial(0, 100, false)};
    const auto winter = [](const EvaluatedTrial& t) { return t.lastWinterDensity; };
    // A trial counts when twice its distance from the lowest is within the cutoff: 10 and 10.5
    // give 0 and 1.0, below 1.642, so the bounds are 7 and 8; with 3.841, 11.9 (3.8) also counts
    // but 12.1 (4.2) does not, giving 7 to 9.5.
    const DensityInterval d80 = ProfileInterval(trials, 10, 1.642, winter);
    EXPECT_DOUBLE_EQ(d80.low, 7);
    EXPECT_DOUBLE_EQ(d80.high, 8);
    const DensityInterval d95 = ProfileInterval(trials, 10, 3.841, winter);
    EXPECT_DOUBLE_EQ(d95.low, 7);
    EXPECT_DOUBLE_EQ(d95.high, 9.5);
}

} // namespace

namespace {

TEST(LikelihoodWarnings, SayWhereTheDataCannotCarryAnEstimate)
{
    // Builds n years whose observations rise by obsStep and whose harvest rises by harvestStep
    // each year.
    auto years = [](int n, double obsStep, double harvestStep) {
        std::vector<ObservedYear> y;
        for (int i = 0; i < n; ++i)
            y.push_back({0.5 + obsStep * i, 0.5, 0.35, 100 + harvestStep * i});
        return y;
    };
    LikelihoodFit sound;
    sound.best.feasible = true;
    sound.best.lastWinterDensity = 10;
    sound.winter95 = {8, 12};
    LikelihoodFit wide = sound;
    // The case names read the width limit as 1.2 times the estimate of 10, which is 12: this width
    // of 12.5 warns, while fairlyWide's width of 11.5 does not.
    wide.winter95 = {4, 16.5};
    LikelihoodFit fairlyWide = sound;
    fairlyWide.winter95 = {5, 16.5};
    LikelihoodFit open = sound;
    // An open interval raises no warning of its own.
    open.intervalOpen = true;

    struct Case
    {
        const char* what;
        std::vector<ObservedYear> observed;
        double areaHa;
        const LikelihoodFit* fit;
        std::vector<std::string> starts;
    };
    // The flat case pairs observations that barely move with a harvest that changes by 20 a year;
    // the last case breaks all four rules and expects the warnings in that order.
    const Case cases[] = {
        {"sound", years(10, 0.05, 5), 50000, &sound, {}},
        {"five years", years(5, 0.05, 5), 50000, &sound, {"Färre än sex år"}},
        {"small area", years(10, 0.05, 5), 9999, &sound, {"Jaktarealen är under 10 000 hektar"}},
        {"flat observations", years(10, 0.001, 20), 50000, &sound, {"Älgobservationerna är nästan oförändrade"}},
        {"wide interval", years(10, 0.05, 5), 50000, &wide, {"Osäkerhetsintervallet är brett"}},
        {"wider than the estimate, not 1.2 times", years(10, 0.05, 5), 50000, &fairlyWide, {}},
        {"open interval", years(10, 0.05, 5), 50000, &open, {}},
        {"all", years(4, 0, 50), 5000, &wide,
         {"Färre än sex år", "Jaktarealen", "Älgobservationerna", "Osäkerhetsintervallet"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> w = LikelihoodWarnings(c.observed, c.areaHa, *c.fit);
        // Comparing counts first makes a missing or extra warning fail before any prefix is
        // compared.
        ASSERT_EQ(w.size(), c.starts.size()) << c.what;
        for (std::size_t i = 0; i < w.size(); ++i)
            EXPECT_EQ(w[i].rfind(c.starts[i], 0), 0u) << c.what << ": " << w[i];
    }
}

} // namespace
