#include "calibration/LikelihoodObjective.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ravik {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();

// Half-saturation densities (moose per 1000 ha) a saturating response chooses among.
constexpr double HalfSaturationLevels[] = {4, 8, 16, 32};

// The harvest the replay may fall short of the real one before the penalty starts (the hunt
// rounds to whole animals), and the shortfall's scale in the penalty. Near the true density the
// hunt's chance alone can leave a few per cent of a year's harvest untaken. With a scale of 2 %
// that cost more than the observations' fit, and on about one area in twelve another hunt seed
// moved the estimate to a far-away optimum (five times the density, say). At 5 % a shortfall of a
// few per cent costs little, and one of a third still rules the settings out.
constexpr double HarvestTolerance = 0.5;
constexpr double HarvestShortfallScale = 0.05;

bool present(double x)
{
    return x > 0 && std::isfinite(x);
}

// The negative log-likelihood of n normal residuals with sum of squares `rss` at the noise level
// that maximises it, never below `minSigma` (up to a constant).
double profiledNormal(double rss, int n, double minSigma)
{
    if (n == 0)
        return 0;
    const double floor = minSigma * minSigma;
    const double variance = rss / n;
    if (variance >= floor)
        return 0.5 * n * (std::log(variance) + 1);
    return 0.5 * n * std::log(floor) + rss / (2 * floor);
}

// The same with a known noise level `sigma` (when it is above 0).
double normalTerm(double rss, int n, double sigma, double minSigma)
{
    if (sigma <= 0 || n == 0)
        return profiledNormal(rss, n, minSigma);
    return n * std::log(sigma) + rss / (2 * sigma * sigma);
}

// The observations against f(S) in log space with the scale profiled out: log a is the mean of
// log obs − log f(S).
struct ObservationFit
{
    double nll = Infinite;
    double scale = 0;
    int years = 0;
};

ObservationFit observationFit(const std::vector<ObservedYear>& observed, const std::vector<SimulatedYear>& sim,
                              double halfSaturation, double sigma)
{
    std::vector<double> d;
    for (std::size_t i = 0; i < sim.size(); ++i) {
        if (!present(observed[i].obsPerHour))
            continue;
        const double S = sim[i].summerDensity;
        if (!present(S))
            return {};
        const double f = halfSaturation > 0 ? S / (1 + S / halfSaturation) : S;
        d.push_back(std::log(observed[i].obsPerHour) - std::log(f));
    }
    ObservationFit fit;
    fit.years = static_cast<int>(d.size());
    if (d.empty()) {
        fit.nll = 0;
        return fit;
    }
    double mean = 0;
    for (double x : d)
        mean += x;
    mean /= static_cast<double>(d.size());
    double rss = 0;
    for (double x : d)
        rss += (x - mean) * (x - mean);
    fit.nll = normalTerm(rss, fit.years, sigma, MinLogObservationNoise);
    fit.scale = std::exp(mean);
    return fit;
}

// A share or ratio seen against the simulated one; a missing (0) value is left out.
template <class Observed, class Simulated>
double shareTerm(const std::vector<ObservedYear>& observed, const std::vector<SimulatedYear>& sim, Observed seen,
                 Simulated simulated, double sigma)
{
    double rss = 0;
    int n = 0;
    for (std::size_t i = 0; i < sim.size(); ++i) {
        const double o = seen(observed[i]);
        if (!present(o))
            continue;
        const double r = o - simulated(sim[i]);
        rss += r * r;
        ++n;
    }
    return normalTerm(rss, n, sigma, MinShareNoise);
}

// Each survey's log density against the replay's winter density of its year.
double surveyTerm(const std::vector<ObservedYear>& observed, const std::vector<SimulatedYear>& sim)
{
    double nll = 0;
    for (std::size_t i = 0; i < sim.size(); ++i) {
        const ObservedYear& y = observed[i];
        if (!present(y.surveyDensity) || !present(y.surveyCv))
            continue;
        if (!present(sim[i].winterDensity))
            return Infinite;
        const double z = std::log(sim[i].winterDensity / y.surveyDensity) / SurveyLogSd(y.surveyCv);
        nll += 0.5 * z * z;
    }
    return nll;
}

double harvestPenalty(const std::vector<ObservedYear>& observed, const std::vector<SimulatedYear>& sim)
{
    double penalty = 0;
    for (std::size_t i = 0; i < sim.size(); ++i) {
        const double real = observed[i].harvest;
        const double missing = real - sim[i].harvest - HarvestTolerance;
        if (real > 0 && missing > 0) {
            const double shortfall = missing / real / HarvestShortfallScale;
            penalty += 0.5 * shortfall * shortfall;
        }
    }
    return penalty;
}

} // namespace

double SurveyLogSd(double cv)
{
    return std::sqrt(std::log(1 + cv * cv));
}

LikelihoodTerms NegativeLogLikelihood(const std::vector<ObservedYear>& observed, const ReplayRun& run,
                                      const LikelihoodOptions& options)
{
    LikelihoodTerms t;
    t.total = Infinite;
    if (!run.complete || run.years.empty())
        return t;
    const std::size_t n = std::min(observed.size(), run.years.size());
    const std::vector<ObservedYear> obs(observed.begin(), observed.begin() + static_cast<std::ptrdiff_t>(n));
    const std::vector<SimulatedYear> sim(run.years.begin(), run.years.begin() + static_cast<std::ptrdiff_t>(n));

    const double sigma = options.obsNoise;
    ObservationFit best = observationFit(obs, sim, 0, sigma);
    if (options.response == ObservationResponse::Saturating && options.halfSaturation > 0) {
        best = observationFit(obs, sim, options.halfSaturation, sigma);
        t.halfSaturation = options.halfSaturation;
    } else if (options.response == ObservationResponse::Saturating)
        for (double h : HalfSaturationLevels) {
            const ObservationFit fit = observationFit(obs, sim, h, sigma);
            if (fit.nll < best.nll) {
                best = fit;
                t.halfSaturation = h;
            }
        }
    if (!std::isfinite(best.nll))
        return t;
    t.observations = best.nll;
    t.obsScale = best.scale;
    t.observationYears = best.years;
    t.calves = shareTerm(obs, sim, [](const ObservedYear& y) { return y.calvesPerCow; },
                         [](const SimulatedYear& y) { return y.calvesPerCow; }, options.calfNoise);
    t.bulls = shareTerm(obs, sim, [](const ObservedYear& y) { return y.bullShare; },
                        [](const SimulatedYear& y) { return y.bullShare; }, options.bullNoise);
    t.harvest = harvestPenalty(obs, sim);
    t.surveys = surveyTerm(obs, sim);
    t.course = run.coursePenalty;
    t.total = t.observations + t.calves + t.bulls + t.harvest + t.surveys + t.course;
    return t;
}

} // namespace ravik
