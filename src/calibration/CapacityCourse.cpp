/*
 * Fits a bending capacity course around a replay. FitCapacityCourse first replays the straight
 * course, then replays once per knot with only that knot nudged by KnotStep, and turns the
 * residual changes into finite-difference columns. gaussNewtonStep solves the normal equations
 * with the random walk's quadratic cost added, and the resulting knots are clamped and replayed.
 * The bent run is kept only when its negative log-likelihood is strictly lower than the straight
 * run's. Each failed check returns the straight run, so the replay callback runs at most knots + 2
 * times.
 */
#include "calibration/CapacityCourse.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// The step of a knot's log factor in the finite differences, and the largest bend one fit makes.
constexpr double KnotStep = 0.02;
// Each knot's log factor is clamped to ±1 after the solve, so one fit moves the capacity by at
// most a factor of e either way.
constexpr double LargestBend = 1.0;
// The hunt's shortfall as the objective counts it (LikelihoodObjective.cpp).
constexpr double HarvestTolerance = 0.5, HarvestShortfallScale = 0.05;

// Missing values appear as zero, negative or non-finite; NaN fails both tests and so also counts
// as missing.
bool present(double x)
{
    return x > 0 && std::isfinite(x);
}

// The season of each knot: spread evenly after the first season, the last at the last season.
std::vector<std::size_t> knotSeasons(std::size_t knots, std::size_t seasons)
{
    std::vector<std::size_t> at;
    for (std::size_t k = 1; k <= knots; ++k)
        at.push_back(static_cast<std::size_t>(std::lround(static_cast<double>(k * (seasons - 1)) / knots)));
    return at;
}

// The noise levels the residuals are scaled by: the known ones, or those of the straight course.
struct Noise
{
    double obs = 0, calves = 0, bulls = 0;
};

// The likelihood's residuals of one replay, each in units of its noise level (the observations'
// scale profiled out); empty when the replay has no density where observations exist.
std::vector<double> residuals(const std::vector<ObservedYear>& observed, const ReplayRun& run, const Noise& noise)
{
    // Only years present in both the observations and the run are compared.
    const std::size_t n = std::min(observed.size(), run.years.size());
    std::vector<double> d, r;
    for (std::size_t i = 0; i < n; ++i)
        if (present(observed[i].obsPerHour)) {
            // A single year with an observation but no simulated density makes the whole vector
            // empty, and callers treat that as a run they cannot use.
            if (!present(run.years[i].summerDensity))
                return {};
            d.push_back(std::log(observed[i].obsPerHour) - std::log(run.years[i].summerDensity));
        }
    // Subtracting the mean log difference removes the unknown scale between observations per hour
    // and density, so only the shape of the series counts. An empty d skips the division by its
    // size.
    double mean = 0;
    for (double x : d)
        mean += x / static_cast<double>(d.size());
    for (double x : d)
        r.push_back((x - mean) / noise.obs);
    // Order matters: all observation residuals come first, which noiseOf relies on. Then each year
    // adds calves, bulls, survey and one harvest entry, so the length depends only on which
    // observed fields are present.
    for (std::size_t i = 0; i < n; ++i) {
        const ObservedYear& o = observed[i];
        const SimulatedYear& s = run.years[i];
        if (present(o.calvesPerCow))
            r.push_back((o.calvesPerCow - s.calvesPerCow) / noise.calves);
        if (present(o.bullShare))
            r.push_back((o.bullShare - s.bullShare) / noise.bulls);
        if (present(o.surveyDensity) && present(o.surveyCv))
            r.push_back(present(s.winterDensity) ? std::log(s.winterDensity / o.surveyDensity) / SurveyLogSd(o.surveyCv)
                                                 : 1e3);
        // Only a shortfall counts. Observed harvest 20 against simulated 18 gives missing = 1.5
        // and residual 1.5 / 20 / 0.05 = 1.5; a surplus or zero observed harvest gives 0.
        const double missing = o.harvest - s.harvest - HarvestTolerance;
        r.push_back(o.harvest > 0 && missing > 0 ? missing / o.harvest / HarvestShortfallScale : 0.0);
    }
    return r;
}

// The residuals' root mean square, never below `floor`.
double rms(const std::vector<double>& x, double floor)
{
    double s = 0;
    for (double v : x)
        s += v * v;
    // An empty vector returns the floor, so the noise used as a divisor is never zero or NaN.
    return x.empty() ? floor : std::max(floor, std::sqrt(s / static_cast<double>(x.size())));
}

// The noise levels of the straight course's residuals (as the objective estimates them).
Noise noiseOf(const std::vector<ObservedYear>& observed, const ReplayRun& run, const LikelihoodOptions& options)
{
    const Noise unit{1, 1, 1};
    std::vector<double> obs, calves, bulls;
    const std::size_t n = std::min(observed.size(), run.years.size());
    // Unit noise leaves the observation residuals as plain mean-centred log differences; the first
    // obsCount entries are exactly those.
    std::vector<double> all = residuals(observed, run, unit);
    std::size_t obsCount = 0;
    for (std::size_t i = 0; i < n; ++i)
        obsCount += present(observed[i].obsPerHour) ? 1 : 0;
    // The min covers an empty residual vector, which leaves obs empty and its noise at the floor.
    obs.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(obsCount, all.size())));
    for (std::size_t i = 0; i < n; ++i) {
        if (present(observed[i].calvesPerCow))
            calves.push_back(observed[i].calvesPerCow - run.years[i].calvesPerCow);
        if (present(observed[i].bullShare))
            bulls.push_back(observed[i].bullShare - run.years[i].bullShare);
    }
    Noise noise;
    // A positive option fixes the level; otherwise the straight run's own root mean square is
    // used, held above the floor.
    noise.obs = options.obsNoise > 0 ? options.obsNoise : rms(obs, MinLogObservationNoise);
    noise.calves = options.calfNoise > 0 ? options.calfNoise : rms(calves, MinShareNoise);
    noise.bulls = options.bullNoise > 0 ? options.bullNoise : rms(bulls, MinShareNoise);
    return noise;
}

// The walk's steps between the knots in units of their standard deviation.
std::vector<double> walkSteps(const std::vector<double>& u, std::size_t seasons, double yearlySd)
{
    // Each step runs from the previous knot's value, starting at 0 at season 0. With knots at
    // seasons 3, 6, 9, yearlySd 0.1 and u[0] = 0.3, the first step is 0.3 / (0.1 × √3) ≈ 1.73.
    const std::vector<std::size_t> at = knotSeasons(u.size(), seasons);
    std::vector<double> p;
    double before = 0;
    std::size_t from = 0;
    for (std::size_t k = 0; k < u.size(); ++k) {
        // Knots that round to the same season would give a zero interval; counting it as one year
        // avoids dividing by zero.
        const double years = static_cast<double>(std::max<std::size_t>(1, at[k] - from));
        p.push_back((u[k] - before) / (yearlySd * std::sqrt(years)));
        before = u[k];
        from = at[k];
    }
    return p;
}

// Solves a x = b (k × k, row-major) by Gaussian elimination with partial pivoting; false when singular.
bool solve(std::vector<double> a, std::vector<double>& b)
{
    const std::size_t k = b.size();
    for (std::size_t c = 0; c < k; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < k; ++r)
            if (std::abs(a[r * k + c]) > std::abs(a[pivot * k + c]))
                pivot = r;
        // The negated comparison also rejects a NaN pivot.
        if (!(std::abs(a[pivot * k + c]) > 1e-12))
            return false;
        for (std::size_t j = 0; j < k; ++j)
            std::swap(a[c * k + j], a[pivot * k + j]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = c + 1; r < k; ++r) {
            const double f = a[r * k + c] / a[c * k + c];
            for (std::size_t j = c; j < k; ++j)
                a[r * k + j] -= f * a[c * k + j];
            b[r] -= f * b[c];
        }
    }
    // Back substitution; the unsigned counter runs from k − 1 down to 0 and then stops.
    for (std::size_t c = k; c-- > 0;) {
        for (std::size_t j = c + 1; j < k; ++j)
            b[c] -= a[c * k + j] * b[j];
        b[c] /= a[c * k + c];
    }
    return true;
}

// One Gauss-Newton step from the straight course: the knots' values that minimise the
// linearised residuals' squares plus the walk's cost.
bool gaussNewtonStep(const std::vector<std::vector<double>>& columns, const std::vector<double>& r0, std::size_t seasons,
                     double yearlySd, std::vector<double>& u)
{
    // columns[i] holds the residuals' derivatives with respect to knot i. The system built here is
    // JᵀJ u = −Jᵀ r0, the minimum of the linearised half sum of squares.
    const std::size_t k = columns.size();
    std::vector<double> a(k * k, 0.0), b(k, 0.0);
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j)
            for (std::size_t m = 0; m < r0.size(); ++m)
                a[i * k + j] += columns[i][m] * columns[j][m];
        for (std::size_t m = 0; m < r0.size(); ++m)
            b[i] -= columns[i][m] * r0[m];
    }
    // The walk's cost is quadratic: its steps are linear in the knots' values.
    for (std::size_t i = 0; i < k; ++i) {
        // Feeding unit vectors through walkSteps gives each knot's coefficients in the steps. Σ
        // p_i p_j is then the Hessian of 0.5 Σ s², which matches the cost CoursePenalty charges.
        std::vector<double> e(k, 0.0);
        e[i] = 1;
        const std::vector<double> pi = walkSteps(e, seasons, yearlySd);
        for (std::size_t j = 0; j < k; ++j) {
            std::vector<double> f(k, 0.0);
            f[j] = 1;
            const std::vector<double> pj = walkSteps(f, seasons, yearlySd);
            for (std::size_t m = 0; m < pi.size(); ++m)
                a[i * k + j] += pi[m] * pj[m];
        }
    }
    if (!solve(a, b))
        return false;
    u = b;
    // After clamping, the knots may no longer minimise the linearised problem; the final
    // likelihood comparison decides whether they are kept.
    for (double& v : u)
        v = std::clamp(v, -LargestBend, LargestBend);
    return true;
}

} // namespace

std::vector<double> CourseOfKnots(const std::vector<double>& u, std::size_t seasons)
{
    std::vector<double> course(seasons, 0.0);
    // With no knots or fewer than two seasons, the course stays all zeros, which is the straight
    // course.
    if (u.empty() || seasons < 2)
        return course;
    const std::vector<std::size_t> at = knotSeasons(u.size(), seasons);
    std::size_t from = 0;
    double before = 0;
    for (std::size_t k = 0; k < u.size(); ++k) {
        // Interpolates linearly from the previous knot to this one. With u = {0.3, 0.6, 0} over 10
        // seasons (knots at 3, 6, 9): 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.4, 0.2, 0. Shared end
        // seasons are written twice with the same value.
        for (std::size_t i = from; i <= at[k] && i < seasons; ++i) {
            const double span = static_cast<double>(at[k] - from);
            course[i] = span > 0 ? before + (u[k] - before) * static_cast<double>(i - from) / span : u[k];
        }
        from = at[k];
        before = u[k];
    }
    return course;
}

double CoursePenalty(const std::vector<double>& u, std::size_t seasons, double yearlySd)
{
    // Zero knots, or a yearlySd that is zero, negative or NaN, cost nothing.
    if (u.empty() || !(yearlySd > 0))
        return 0;
    double p = 0;
    for (double s : walkSteps(u, seasons, yearlySd))
        p += 0.5 * s * s;
    return p;
}

ReplayRun FitCapacityCourse(const std::vector<ObservedYear>& observed, const LikelihoodOptions& options,
                            const CourseReplay& replay, std::size_t seasons, const CapacityCourseSettings& settings,
                            std::vector<double>* course)
{
    // Clearing first leaves the course empty on every path that returns the straight run.
    if (course)
        course->clear();
    const ReplayRun straight = replay({});
    const std::size_t knots = static_cast<std::size_t>(std::max(0, settings.knots));
    // The fit needs a complete straight run, a positive yearlySd and at least knots + 1 seasons.
    if (!straight.complete || !(settings.yearlySd > 0) || knots == 0 || seasons < knots + 1)
        return straight;
    // The noise levels come from the straight run and are reused for each bent run, so residual
    // differences are measured on one fixed scale.
    const Noise noise = noiseOf(observed, straight, options);
    const std::vector<double> r0 = residuals(observed, straight, noise);
    if (r0.empty())
        return straight;
    std::vector<std::vector<double>> columns;
    for (std::size_t k = 0; k < knots; ++k) {
        std::vector<double> u(knots, 0.0);
        u[k] = KnotStep;
        const ReplayRun bent = replay(CourseOfKnots(u, seasons));
        std::vector<double> r = bent.complete ? residuals(observed, bent, noise) : std::vector<double>{};
        // An incomplete nudged run, or one whose residual count changes, ends the fit, because its
        // column would not line up with r0.
        if (r.size() != r0.size())
            return straight;
        for (std::size_t m = 0; m < r.size(); ++m)
            r[m] = (r[m] - r0[m]) / KnotStep;
        columns.push_back(std::move(r));
    }
    std::vector<double> u;
    if (!gaussNewtonStep(columns, r0, seasons, settings.yearlySd, u))
        return straight;
    const std::vector<double> bentCourse = CourseOfKnots(u, seasons);
    ReplayRun bent = replay(bentCourse);
    // The walk's cost is stored on the run before it is passed whole to the comparison and
    // returned.
    bent.coursePenalty = CoursePenalty(u, seasons, settings.yearlySd);
    // The comparison is strict: an equal likelihood keeps the straight run.
    if (!bent.complete || !(NegativeLogLikelihood(observed, bent, options).total
                            < NegativeLogLikelihood(observed, straight, options).total))
        return straight;
    if (course)
        *course = bentCourse;
    return bent;
}

} // namespace ravik
