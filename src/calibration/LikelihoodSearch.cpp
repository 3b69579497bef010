#include "calibration/LikelihoodSearch.h"

#include "calibration/ProfileCentre.h"

#include <nlopt.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

namespace ravik {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
// What the local search sees of a replay that did not reach the last year: worse than any fit.
constexpr double Unfit = 1e9;

// The search works in [0, 1] per setting: the density and the capacity on a log scale (their
// effects are relative), the trend linearly.
struct Scale
{
    LikelihoodBounds bounds;

    static bool logarithmic(std::size_t i) { return i < 2; }

    double toUnit(std::size_t i, double x) const
    {
        const double lo = bounds.lower[i], hi = bounds.upper[i];
        if (!(hi > lo))
            return 0;
        x = std::clamp(x, lo, hi);
        return logarithmic(i) ? std::log(x / lo) / std::log(hi / lo) : (x - lo) / (hi - lo);
    }
    double fromUnit(std::size_t i, double u) const
    {
        const double lo = bounds.lower[i], hi = bounds.upper[i];
        u = std::clamp(u, 0.0, 1.0);
        return logarithmic(i) ? lo * std::pow(hi / lo, u) : lo + u * (hi - lo);
    }
};

// The replay rounds the positions to `resolution` (whole control positions in the window's
// replay), the trend to a hundredth of that and the mortality to whole points; settings that
// round alike are one evaluation.
using TrialKey = std::tuple<long, long, long, long>;

TrialKey keyOf(const LikelihoodPoint& x, double resolution)
{
    return {std::lround(x[0] / resolution), std::lround(x[1] / resolution), std::lround(x[2] * 100 / resolution),
            std::lround(x[3])};
}

LikelihoodPoint rounded(const LikelihoodPoint& x, double resolution)
{
    const double r = resolution;
    return {std::round(x[0] / r) * r, std::round(x[1] / r) * r, std::round(x[2] * 100 / r) * r / 100, std::round(x[3])};
}

// The settings' priors (negative log densities up to a constant).
double priorOf(const LikelihoodPoint& x, const LikelihoodSearchSettings& s)
{
    double prior = 0;
    if (s.capacityPrior > 0 && x[1] > 0 && s.capacityPriorSd > 0) {
        const double z = std::log(x[1] / s.capacityPrior) / s.capacityPriorSd;
        prior += 0.5 * z * z;
    }
    if (s.trendPriorSd > 0)
        prior += 0.5 * (x[2] / s.trendPriorSd) * (x[2] / s.trendPriorSd);
    if (s.mortalityPriorSd > 0)
        prior += 0.5 * (x[3] / s.mortalityPriorSd) * (x[3] / s.mortalityPriorSd);
    return prior;
}

// The settings a search may move: those whose bounds differ, but for the ones left out.
std::vector<std::size_t> freeSettings(const LikelihoodBounds& b, std::size_t without = LikelihoodDimensions)
{
    std::vector<std::size_t> free;
    for (std::size_t i = 0; i < LikelihoodDimensions; ++i)
        if (i != without && b.upper[i] > b.lower[i])
            free.push_back(i);
    return free;
}

class TrialCache
{
public:
    TrialCache(const std::vector<ObservedYear>& observed, const TrialEvaluator& evaluate,
               const LikelihoodSearchSettings& settings, int planned)
        : m_observed(observed), m_evaluate(evaluate), m_settings(settings), m_planned(planned)
    {
    }

    EvaluatedTrial evaluate(const LikelihoodPoint& x, unsigned worker)
    {
        const LikelihoodPoint r = rounded(x, resolution());
        const TrialKey key = keyOf(r, resolution());
        {
            std::lock_guard lock(m_mutex);
            if (auto it = m_trials.find(key); it != m_trials.end())
                return it->second;
        }
        EvaluatedTrial t;
        t.x = r;
        const ReplayRun run = m_evaluate(r, worker);
        t.terms = NegativeLogLikelihood(m_observed, run, m_settings.options);
        t.feasible = std::isfinite(t.terms.total);
        if (t.feasible) {
            t.terms.prior = priorOf(r, m_settings);
            t.terms.total += t.terms.prior;
        }
        for (const SimulatedYear& y : run.years)
            t.winterDensities.push_back(y.winterDensity);
        if (!run.years.empty()) {
            t.lastWinterDensity = run.years.back().winterDensity;
            t.lastSummerDensity = run.years.back().summerDensity;
        }
        int done = 0, planned = 0;
        {
            std::lock_guard lock(m_mutex);
            m_trials.emplace(key, t);
            done = static_cast<int>(m_trials.size());
            planned = std::max(done, m_planned);
        }
        if (m_settings.progress)
            m_settings.progress(done, planned);
        return t;
    }

    /// Plans `remaining` evaluations beyond those made: a stage that ended early (a local search
    /// that converged, a profile side past the interval) takes its unused evaluations off the
    /// count the progress shows, so that it ends at its planned total.
    void replan(int remaining)
    {
        int done = 0, planned = 0;
        {
            std::lock_guard lock(m_mutex);
            done = static_cast<int>(m_trials.size());
            planned = m_planned = done + std::max(0, remaining);
        }
        if (m_settings.progress)
            m_settings.progress(done, planned);
    }

    bool cancelled() const { return m_settings.cancel && m_settings.cancel->load(); }
    double resolution() const { return m_settings.positionResolution; }

    std::vector<EvaluatedTrial> trials() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<EvaluatedTrial> all;
        for (const auto& [key, t] : m_trials)
            all.push_back(t);
        return all;
    }

private:
    const std::vector<ObservedYear>& m_observed;
    const TrialEvaluator& m_evaluate;
    const LikelihoodSearchSettings& m_settings;
    int m_planned;
    mutable std::mutex m_mutex;
    std::map<TrialKey, EvaluatedTrial> m_trials;
};

// Runs task(i, worker) for i in 0 … count − 1 on the settings' threads.
void parallelFor(int count, unsigned threads, const std::function<void(int, unsigned)>& task)
{
    std::atomic<int> next{0};
    auto work = [&](unsigned worker) {
        for (int i = next++; i < count; i = next++)
            task(i, worker);
    };
    threads = std::max(1u, std::min(threads, static_cast<unsigned>(std::max(1, count))));
    std::vector<std::jthread> workers;
    for (unsigned w = 1; w < threads; ++w)
        workers.emplace_back(work, w);
    work(0);
}

double objectiveOf(const EvaluatedTrial& t)
{
    return t.feasible ? t.terms.total : Unfit;
}

// A local search (Nelder-Mead) over the settings not fixed, in unit coordinates.
struct LocalSearch
{
    TrialCache& cache;
    const Scale& scale;
    unsigned worker;
    LikelihoodPoint fixed;             // values of the settings not searched
    std::vector<std::size_t> searched; // indexes of the settings searched
    std::vector<EvaluatedTrial>* seen = nullptr; // when set, every trial the search met
    nlopt_opt opt = nullptr;

    LikelihoodPoint pointOf(const double* u) const
    {
        LikelihoodPoint x = fixed;
        for (std::size_t k = 0; k < searched.size(); ++k)
            x[searched[k]] = scale.fromUnit(searched[k], u[k]);
        return x;
    }

    static double objective(unsigned, const double* u, double*, void* data)
    {
        auto* self = static_cast<LocalSearch*>(data);
        if (self->cache.cancelled())
            nlopt_force_stop(self->opt);
        const EvaluatedTrial t = self->cache.evaluate(self->pointOf(u), self->worker);
        if (self->seen)
            self->seen->push_back(t);
        return objectiveOf(t);
    }

    /// The search from `from`; returns the lowest objective it met.
    double run(const LikelihoodPoint& from, int evaluations, double step)
    {
        const auto n = static_cast<unsigned>(searched.size());
        opt = nlopt_create(NLOPT_LN_NELDERMEAD, n);
        if (!opt)
            return Unfit;
        if (n == 0)
            return Unfit;
        std::vector<double> u(n), lo(n, 0.0), hi(n, 1.0), tol(n), steps(n, step);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = searched[k];
            u[k] = scale.toUnit(i, from[i]);
            // Below half a position or point of mortality (or a hundredth of the trend) the
            // replay cannot tell points apart.
            const double width = scale.fromUnit(i, std::min(1.0, u[k] + 0.01)) - scale.fromUnit(i, u[k]);
            const double resolution = i == 2 ? 0.01 * cache.resolution() : i == 3 ? 0.5 : 0.5 * cache.resolution();
            tol[k] = width > 0 ? 0.01 * resolution / width : 1e-3;
            // The mortality moves in whole points: a first step of less than one would round to
            // the start and show the search no slope.
            if (i == 3 && width > 0)
                steps[k] = std::max(step, 0.01 * 1.2 / width);
        }
        nlopt_set_lower_bounds(opt, lo.data());
        nlopt_set_upper_bounds(opt, hi.data());
        nlopt_set_min_objective(opt, &LocalSearch::objective, this);
        nlopt_set_xtol_abs(opt, tol.data());
        nlopt_set_maxeval(opt, evaluations);
        nlopt_set_initial_step(opt, steps.data());
        double f = Unfit;
        nlopt_optimize(opt, u.data(), &f);
        nlopt_destroy(opt);
        opt = nullptr;
        return f;
    }
};

std::vector<double> levels(int count)
{
    std::vector<double> u;
    for (int k = 0; k < count; ++k)
        u.push_back(count == 1 ? 0.5 : (k + 0.5) / count);
    return u;
}

EvaluatedTrial bestOf(const std::vector<EvaluatedTrial>& trials)
{
    EvaluatedTrial best;
    double f = Infinite;
    for (const EvaluatedTrial& t : trials)
        if (t.feasible && t.terms.total < f) {
            f = t.terms.total;
            best = t;
        }
    return best;
}

double winterOf(const EvaluatedTrial& t)
{
    return t.lastWinterDensity;
}

double summerOf(const EvaluatedTrial& t)
{
    return t.lastSummerDensity;
}

// Every trial once, in the order of their keys.
std::vector<EvaluatedTrial> distinct(const std::vector<EvaluatedTrial>& trials, double resolution)
{
    std::map<TrialKey, EvaluatedTrial> byKey;
    for (const EvaluatedTrial& t : trials)
        byKey.emplace(keyOf(t.x, resolution), t);
    std::vector<EvaluatedTrial> all;
    all.reserve(byKey.size());
    for (const auto& [key, t] : byKey)
        all.push_back(t);
    return all;
}

// The profile, outwards from the best on both sides. A side ends after two steps beyond the
// 95 % level, the second of them half as far again beyond it: the interval has closed there, and
// the steps further out (most of the profile where the data say much, as in a county) fit only
// worse. One step beyond is not enough: the hunt's chance makes the profile rough, and on a few
// areas it dips back within the level after a step just beyond it. Each side's steps run in
// waves of as many as half the threads; a wave's steps beyond the side's end are left out of
// `kept`, so the trials the fit rests on are the same whatever the number of threads.
void ProfileSides(TrialCache& cache, const Scale& scale, const EvaluatedTrial& centre,
                  const LikelihoodSearchSettings& settings, std::vector<EvaluatedTrial>& kept)
{
    struct Step
    {
        int side = 0, k = 0;
        double best = Unfit;
        std::vector<EvaluatedTrial> seen;
    };
    const double beyond = centre.terms.total + settings.cutoff95 / 2;
    const double wellBeyond = centre.terms.total + 1.5 * settings.cutoff95 / 2;
    const int wave = static_cast<int>(std::max(1u, settings.threads / 2));
    std::array<int, 2> next{1, 1};
    std::array<double, 2> previous{centre.terms.total, centre.terms.total};
    while ((next[0] > 0 || next[1] > 0) && !cache.cancelled()) {
        std::vector<Step> steps;
        for (int side : {0, 1})
            for (int k = next[side]; k > 0 && k < next[side] + wave && k <= settings.profileSteps; ++k)
                steps.push_back({side, k, Unfit, {}});
        parallelFor(static_cast<int>(steps.size()), settings.threads, [&](int i, unsigned worker) {
            if (cache.cancelled())
                return;
            Step& step = steps[static_cast<std::size_t>(i)];
            LikelihoodPoint from = centre.x;
            const double density = centre.x[0] * (1 + (step.side ? 1 : -1) * step.k * settings.profileStep);
            from[0] = std::clamp(density, scale.bounds.lower[0], scale.bounds.upper[0]);
            LocalSearch search{cache, scale, worker, from, freeSettings(scale.bounds, 0), &step.seen};
            step.best = search.run(from, settings.profileEvaluations, 0.05);
        });
        for (const Step& step : steps) {
            if (next[step.side] != step.k)
                continue; // beyond the side's end
            kept.insert(kept.end(), step.seen.begin(), step.seen.end());
            const bool closed = previous[step.side] > beyond && step.best > wellBeyond;
            previous[step.side] = step.best;
            next[step.side] = closed || step.k == settings.profileSteps ? 0 : step.k + 1;
        }
        int stepsLeft = 0;
        for (int k : next)
            stepsLeft += k > 0 ? settings.profileSteps - k + 1 : 0;
        cache.replan(stepsLeft * settings.profileEvaluations);
    }
}

// The normal quantiles of the two levels.
constexpr double Z80 = 1.2816, Z95 = 1.9600;

} // namespace

DensityInterval WidenedInterval(const DensityInterval& profile, double estimate, double logWidth)
{
    if (!(estimate > 0) || !(profile.low > 0) || logWidth <= 0)
        return profile;
    const double below = std::log(estimate / profile.low), above = std::log(profile.high / estimate);
    return {estimate * std::exp(-std::hypot(std::max(0.0, below), logWidth)),
            estimate * std::exp(std::hypot(std::max(0.0, above), logWidth))};
}

DensityInterval ProfileInterval(const std::vector<EvaluatedTrial>& trials, double bestNll, double cutoff,
                                double (*value)(const EvaluatedTrial&))
{
    DensityInterval d{Infinite, -Infinite};
    for (const EvaluatedTrial& t : trials)
        if (t.feasible && 2 * (t.terms.total - bestNll) <= cutoff) {
            d.low = std::min(d.low, value(t));
            d.high = std::max(d.high, value(t));
        }
    if (d.low > d.high)
        return {};
    return d;
}

LikelihoodFit FitLikelihood(const std::vector<ObservedYear>& observed, const TrialEvaluator& evaluate,
                            const LikelihoodPoint& start, const LikelihoodBounds& bounds,
                            const LikelihoodSearchSettings& settings)
{
    const Scale scale{bounds};
    // A local search of four settings (the fitted mortality) takes a third more evaluations.
    const int localEvaluations =
        settings.localEvaluations * static_cast<int>(std::max<std::size_t>(3, freeSettings(bounds).size())) / 3;
    const int gridCount = settings.grid[0] * settings.grid[1] * settings.grid[2];
    // The grid's points and the start.
    const int planned = gridCount + 1 + settings.localStarts * localEvaluations
                        + 2 * settings.profileSteps * settings.profileEvaluations;
    TrialCache cache(observed, evaluate, settings, planned);
    LikelihoodFit fit;

    // The coarse grid, with the start itself.
    std::vector<LikelihoodPoint> grid{start};
    for (double a : levels(settings.grid[0]))
        for (double b : levels(settings.grid[1]))
            for (double c : levels(settings.grid[2]))
                grid.push_back({scale.fromUnit(0, a), scale.fromUnit(1, b), scale.fromUnit(2, c)});
    parallelFor(static_cast<int>(grid.size()), settings.threads, [&](int i, unsigned worker) {
        if (!cache.cancelled())
            cache.evaluate(grid[static_cast<std::size_t>(i)], worker);
    });

    // Local searches from the best distinct grid points.
    std::vector<EvaluatedTrial> ranked = cache.trials();
    std::erase_if(ranked, [](const EvaluatedTrial& t) { return !t.feasible; });
    std::sort(ranked.begin(), ranked.end(),
              [](const EvaluatedTrial& a, const EvaluatedTrial& b) { return a.terms.total < b.terms.total; });
    ranked.resize(std::min(ranked.size(), static_cast<std::size_t>(std::max(0, settings.localStarts))));
    cache.replan(static_cast<int>(ranked.size()) * localEvaluations
                 + (ranked.empty() ? 0 : 2 * settings.profileSteps * settings.profileEvaluations));
    parallelFor(static_cast<int>(ranked.size()), settings.threads, [&](int i, unsigned worker) {
        if (cache.cancelled())
            return;
        LocalSearch search{cache, scale, worker, ranked[static_cast<std::size_t>(i)].x, freeSettings(scale.bounds)};
        search.run(ranked[static_cast<std::size_t>(i)].x, localEvaluations, 0.08);
    });
    fit.best = bestOf(cache.trials());
    cache.replan(fit.best.feasible ? 2 * settings.profileSteps * settings.profileEvaluations : 0);

    // The profile along the starting density: at each step the other settings are searched again.
    std::vector<EvaluatedTrial> kept = cache.trials();
    if (fit.best.feasible && !cache.cancelled())
        ProfileSides(cache, scale, fit.best, settings, kept);

    fit.trials = distinct(kept, settings.positionResolution);
    fit.evaluations = static_cast<int>(fit.trials.size());
    fit.cancelled = cache.cancelled();
    const EvaluatedTrial lowest = bestOf(fit.trials);
    fit.best = lowest;
    if (!lowest.feasible)
        return fit;
    const double f = fit.lowestNll = lowest.terms.total;
    fit.best = CentralTrial(fit.trials, f, settings.cutoff80, settings.centreBin, settings.tieCutoff);
    const double d80 = Z80 * settings.modelDiscrepancy80, d95 = Z95 * settings.modelDiscrepancy95;
    fit.winter80 = WidenedInterval(ProfileInterval(fit.trials, f, settings.cutoff80, winterOf), winterOf(fit.best), d80);
    fit.winter95 = WidenedInterval(ProfileInterval(fit.trials, f, settings.cutoff95, winterOf), winterOf(fit.best), d95);
    fit.summer80 = WidenedInterval(ProfileInterval(fit.trials, f, settings.cutoff80, summerOf), summerOf(fit.best), d80);
    fit.summer95 = WidenedInterval(ProfileInterval(fit.trials, f, settings.cutoff95, summerOf), summerOf(fit.best), d95);
    // Within the 95 % level at the end of the profile or at a bound of the search: the data do
    // not close the interval there.
    const double lowestStart = lowest.x[0] * (1 - settings.profileSteps * settings.profileStep);
    const double highestStart = lowest.x[0] * (1 + settings.profileSteps * settings.profileStep);
    for (const EvaluatedTrial& t : fit.trials)
        if (t.feasible && 2 * (t.terms.total - f) <= settings.cutoff95
            && (t.x[0] <= std::max(lowestStart, bounds.lower[0]) + 0.5
                || t.x[0] >= std::min(highestStart, bounds.upper[0]) - 0.5))
            fit.intervalOpen = true;
    return fit;
}

} // namespace ravik
