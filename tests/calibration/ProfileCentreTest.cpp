#include "calibration/ProfileCentre.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ravik;

namespace {

EvaluatedTrial trial(double density, double nll)
{
    EvaluatedTrial t;
    t.x = {density * 10, 200, 0, 0};
    t.lastWinterDensity = density;
    t.terms.total = nll;
    t.feasible = true;
    return t;
}

// A smooth profile with its minimum at 10 moose per 1000 ha (steps of 2 % from 8 to 12.5), and a
// trial at 11.6 that the hunt's chance made the lowest of all by a little.
std::vector<EvaluatedTrial> roughProfile()
{
    std::vector<EvaluatedTrial> trials;
    for (double d = 8; d < 12.5; d *= 1.02)
        trials.push_back(trial(d, 100 + 20 * std::pow(std::log(d / 10), 2)));
    trials.push_back(trial(11.6, 99.7));
    return trials;
}

} // namespace

TEST(ProfileCentre, TheEstimateIsTheTrialNearestTheProfilesCentreAmongThoseThatFitAsWell)
{
    const std::vector<EvaluatedTrial> trials = roughProfile();
    const double lowest = 99.7;
    const std::optional<double> centre = ProfileCentre(trials, lowest, 4.926, 0.02);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(std::exp(*centre), 10, 0.3);
    // The trials next to 10 fall about 0.3 short of the lowest, within the tie; the dip at 11.6 is
    // not the estimate.
    EXPECT_NEAR(CentralTrial(trials, lowest, 4.926, 0.02, 1.642).lastWinterDensity, 10, 0.2);
    // With no tie the lowest trial is the estimate.
    EXPECT_EQ(CentralTrial(trials, lowest, 4.926, 0.02, 0).lastWinterDensity, 11.6);
}

TEST(ProfileCentre, WithoutAProfileToReadTheLowestTrialIsTheEstimate)
{
    struct Case
    {
        const char* what;
        std::vector<EvaluatedTrial> trials;
    };
    const Case cases[] = {
        {"two bins only", {trial(10, 100), trial(10.05, 100.1), trial(11, 100.4)}},
        {"a profile that opens downwards", {trial(9, 100), trial(10, 99.9), trial(11, 100), trial(12, 99.5)}},
        {"a vertex beyond the trials", {trial(9, 101), trial(10, 100.4), trial(11, 100), trial(12, 99.8)}},
    };
    for (const Case& c : cases) {
        double lowest = INFINITY;
        double lowestDensity = 0;
        for (const EvaluatedTrial& t : c.trials)
            if (t.terms.total < lowest) {
                lowest = t.terms.total;
                lowestDensity = t.lastWinterDensity;
            }
        EXPECT_EQ(CentralTrial(c.trials, lowest, 4.926, 0.02, 1.642).lastWinterDensity, lowestDensity) << c.what;
    }
}
