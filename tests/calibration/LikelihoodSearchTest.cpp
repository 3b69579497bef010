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
