#pragma once

#include <functional>
#include <vector>

#include "calibration/LikelihoodObjective.h"

namespace ravik {

// A capacity that may bend: the log of the capacity's factor over the replayed seasons as a
// random walk through a few knots (0 at the first season, linear between the knots), whose steps
// cost what a random walk of `yearlySd` a year makes them cost. For given starting settings the
// course is fitted by one Gauss-Newton step on the likelihood's residuals (their noise levels
// taken from the straight course), and kept when it fits better than the straight course: the
// search over the starting settings then sees the likelihood with the course profiled out.

struct CapacityCourseSettings
{
    /// The random walk's standard deviation a year on the log scale; 0: no bend.
    double yearlySd = 0;
    int knots = 3;
};

/// The seasons' log factors (one per season) of the knots' values `u`.
std::vector<double> CourseOfKnots(const std::vector<double>& u, std::size_t seasons);

/// The random walk's negative log density of the knots' values (up to a constant).
double CoursePenalty(const std::vector<double>& u, std::size_t seasons, double yearlySd);

/// Replays with the seasons' log factors of the capacity.
using CourseReplay = std::function<ReplayRun(const std::vector<double>& course)>;

/// The replay with the fitted course; `course` takes the seasons' log factors (empty when the
/// straight course fits best) and the run's `coursePenalty` the walk's cost.
ReplayRun FitCapacityCourse(const std::vector<ObservedYear>& observed, const LikelihoodOptions& options,
                            const CourseReplay& replay, std::size_t seasons, const CapacityCourseSettings& settings,
                            std::vector<double>* course = nullptr);

} // namespace ravik
