#include "calibration/CapacityCourse.h"
#include "calibration/HistoryReplay.h"
#include "calibration/SettledModel.h"
#include "model/Rates.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ravik;

// The knots' values run linearly from 0 at the first season through each knot, the last at the
// last season.
TEST(CapacityCourse, TheCourseRunsThroughItsKnots)
{
    const std::vector<double> course = CourseOfKnots({0.3, -0.3, 0.6}, 7);
    const double expected[] = {0, 0.15, 0.3, 0, -0.3, 0.15, 0.6};
    ASSERT_EQ(course.size(), std::size(expected));
    for (std::size_t i = 0; i < course.size(); ++i)
        EXPECT_NEAR(course[i], expected[i], 1e-12) << i;
    EXPECT_EQ(CourseOfKnots({}, 5), std::vector<double>(5, 0.0));
    // A walk of 0.1 a year: a step of 0.2 over two years costs half of 0.2² / (0.1² · 2).
    EXPECT_NEAR(CoursePenalty({0.2}, 3, 0.1), 1.0, 1e-12);
    EXPECT_EQ(CoursePenalty({0.2}, 3, 0), 0);
}

// On observations of a population whose capacity fell late, the fitted course falls there and
// fits better than any straight course can; without a walk the replay stays straight.
TEST(CapacityCourse, ALateFallOfTheCapacityIsFollowed)
{
    ModelState settled;
    Initpop(settled);
    settled.WinterTotal = 0;
    for (int a = 0; a < AgeCount; ++a)
        settled.WinterTotal += settled.WinterFemales[a] + settled.WinterMales[a];
    settled.TargetWinterDensity = 12;
    ASSERT_TRUE(SettleModel(settled).settled);
    constexpr std::size_t Seasons = 12;
    const double n = settled.WinterTotal;
    std::vector<HistorySeason> seasons(Seasons, HistorySeason{0.04 * n, 0.04 * n, 0.06 * n, 0, 0, 0, 0, 0, 0});
    const CourseReplay replay = [&](const std::vector<double>& course) {
        std::vector<HistorySeason> s = seasons;
        for (std::size_t k = 0; k < Seasons; ++k)
            s[k].capacity = settled.CurrentCarryingCapacity * (k < course.size() ? std::exp(course[k]) : 1.0);
        ModelState m = settled;
        return ReplayHistory(m, s);
    };
    std::vector<double> truth(Seasons, 0.0);
    for (std::size_t k = 8; k < Seasons; ++k)
        truth[k] = -0.5 * static_cast<double>(k - 7) / 4;
    const ReplayRun true_run = replay(truth);
    ASSERT_TRUE(true_run.complete);
    std::vector<ObservedYear> observed;
    for (const SimulatedYear& y : true_run.years)
        observed.push_back({0.03 * y.summerDensity, y.calvesPerCow, y.bullShare, y.harvest, 0, 0});

    const LikelihoodOptions options;
    std::vector<double> course;
    const ReplayRun straight = FitCapacityCourse(observed, options, replay, Seasons, {0, 3}, &course);
    EXPECT_TRUE(course.empty());
    const ReplayRun bent = FitCapacityCourse(observed, options, replay, Seasons, {0.1, 3}, &course);
    ASSERT_EQ(course.size(), Seasons);
    EXPECT_LT(course.back(), -0.1);
    EXPECT_NEAR(course[4], 0, 0.1);
    EXPECT_GT(bent.coursePenalty, 0);
    EXPECT_LT(NegativeLogLikelihood(observed, bent, options).total,
              NegativeLogLikelihood(observed, straight, options).total - 5);
    const double truthWinter = true_run.years.back().winterDensity;
    EXPECT_LT(std::abs(bent.years.back().winterDensity - truthWinter),
              std::abs(straight.years.back().winterDensity - truthWinter));
}
