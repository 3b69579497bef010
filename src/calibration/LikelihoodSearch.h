#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "calibration/LikelihoodObjective.h"

namespace ravik {

// The search of the likelihood estimator: a coarse grid over the settings, a derivative-free
// local search (NLopt) from the best grid points, and a profile of the likelihood along the
// starting density from which the intervals of the last year's density are read. Evaluations
// run in parallel; each worker replays in a workspace of its own.

/// The settings the estimator chooses: the starting density and the carrying capacity as
/// control positions (the replay rounds them), the capacity's yearly trend, and the change of the
/// adults' natural mortality from the area's own, in whole percentage points. A setting whose
/// bounds are equal is fixed there.
inline constexpr std::size_t LikelihoodDimensions = 4;
using LikelihoodPoint = std::array<double, LikelihoodDimensions>;

struct LikelihoodBounds
{
    LikelihoodPoint lower{}, upper{};
};

/// Replays with the settings `x` on worker `worker` (0 … threads − 1); called from that worker's
/// thread only.
using TrialEvaluator = std::function<ReplayRun(const LikelihoodPoint& x, unsigned worker)>;

/// Called after each evaluation with the count so far and the planned total (an estimate).
using LikelihoodProgress = std::function<void(int done, int planned)>;

/// See LikelihoodSearchSettings::cutoff80 and ::modelDiscrepancy80.
inline constexpr double ProfileCutoffFactor = 3.0;
inline constexpr double ModelDiscrepancy80 = 0.08;
inline constexpr double ModelDiscrepancy95 = 0.13;
/// See LikelihoodSearchSettings::capacityPrior, ::trendPriorSd and ::mortalityPriorSd.
inline constexpr double CapacityPriorSd = 0.35;
inline constexpr double TrendPriorSd = 4.0;
inline constexpr double MortalityPriorSd = 2.0;

struct LikelihoodSearchSettings
{
    unsigned threads = 1;
    LikelihoodOptions options;
    /// Grid levels of the density, the capacity and the trend (the grid keeps the mortality at
    /// the start's).
    std::array<int, 3> grid{6, 4, 3};
    /// Local searches from the best grid points, and evaluations each may take when it searches
    /// three settings or fewer (a search that also fits the mortality takes a third more).
    int localStarts = 2;
    int localEvaluations = 60;
    /// The profile: steps of the starting density on each side of the best, as a share of it,
    /// at most `profileSteps` a side (a side ends earlier where the fit has passed the 95 % level),
    /// and evaluations each profile point's search of the other settings may take.
    double profileStep = 0.04;
    int profileSteps = 7;
    int profileEvaluations = 16;
    /// How far twice the log-likelihood may fall below its best inside an interval: the
    /// quantiles of the chi-square distribution with one degree of freedom, times a factor
    /// measured on data the replay itself simulated (the noise levels are estimated from a dozen
    /// years, and the hunt makes the likelihood a little rough, so the plain quantiles give too
    /// narrow intervals even when the model is right).
    double cutoff80 = 1.642 * ProfileCutoffFactor;
    double cutoff95 = 3.841 * ProfileCutoffFactor;
    /// The replay's own error as a model of a real area: a relative standard deviation of the
    /// density (log scale) added to the profile's width in quadrature, one for each level.
    /// Measured on synthetic areas whose truth another model made; 0 for data the replay itself
    /// simulated. The error has heavier tails than a normal one (a few areas are far off), so
    /// the 95 % interval needs more of it than the 80 % one: no single figure kept the coverage
    /// of both levels within their bands on both sets of synthetic areas.
    double modelDiscrepancy80 = ModelDiscrepancy80;
    /// The estimate (ProfileCentre.h): the trials whose twice the fall below the lowest is within
    /// `tieCutoff` fit as well as the lowest (the hunt's chance alone moves a trial by that much;
    /// the plain 80 % quantile), and of them the one nearest the centre of the profile within
    /// `cutoff80` is the estimate, the profile's lower edge taken in bins of `centreBin` of the
    /// log density. 0: the lowest trial is the estimate. Measured over ten hunt seeds on 22
    /// realistic areas (docs/accuracy.md): the estimate's largest departure from its median
    /// fell from 5.2 % to 2.6 %, its median error from 9.7 % to 9.3 %.
    double tieCutoff = 1.642;
    double centreBin = 0.02;
    double modelDiscrepancy95 = ModelDiscrepancy95;
    /// A weak log-normal prior on the capacity: its centre as a control position (0 for none) and
    /// its standard deviation on the log scale. Where predators or a light harvest leave the
    /// density poorly bounded, the data fit a dense population held down by a high capacity
    /// about as well as a thin one held down by the predators; the board's capacity tells them
    /// apart.
    double capacityPrior = 0;
    double capacityPriorSd = CapacityPriorSd;
    /// Weak normal priors on the capacity's yearly trend (around 0, in control positions a year)
    /// and on the change of the adults' mortality (around 0, the area's own): the data hardly
    /// pin either down, and without them the search wanders to the bounds where the hunt's
    /// chance happens to fit a little better. 0: none. The trend's is off by default: on the
    /// realistic set it made the estimate no better (docs/accuracy.md); `--trend-prior` sets it.
    double trendPriorSd = 0;
    double mortalityPriorSd = MortalityPriorSd;
    /// The smallest step of the density and capacity positions a replay tells apart (the trend's
    /// is a hundredth of it): 1 for the window's replay, which takes whole control positions; the
    /// likelihood's own replay takes any value, and a finer step keeps its fit smooth.
    double positionResolution = 1;
    const std::atomic<bool>* cancel = nullptr;
    LikelihoodProgress progress;
};

/// One evaluated replay.
struct EvaluatedTrial
{
    LikelihoodPoint x{};
    LikelihoodTerms terms;
    double lastWinterDensity = 0;
    double lastSummerDensity = 0;
    /// The winter density of every replayed year (for the surveys' residuals).
    std::vector<double> winterDensities;
    bool feasible = false;
};

struct DensityInterval
{
    double low = 0, high = 0;
};

struct LikelihoodFit
{
    /// The estimate: the trial nearest the profile's centre among those that fit as well as the
    /// lowest (see LikelihoodSearchSettings::tieCutoff).
    EvaluatedTrial best;
    /// The lowest negative log-likelihood met, from which the intervals are read.
    double lowestNll = 0;
    DensityInterval winter80, winter95, summer80, summer95;
    /// The interval met a bound of the search (the data do not bound the density there).
    bool intervalOpen = false;
    int evaluations = 0;
    bool cancelled = false;
    /// Every distinct evaluation the fit rests on, in no particular order (profile steps that
    /// spare threads ran past the end of their side are left out, and so from `evaluations`).
    std::vector<EvaluatedTrial> trials;
};

/// Fits the settings from `start` within `bounds`. When no replay within the bounds reached the
/// last year the best is not `feasible`; when cancelled, `cancelled` says so and the result holds
/// what was evaluated until then.
LikelihoodFit FitLikelihood(const std::vector<ObservedYear>& observed, const TrialEvaluator& evaluate,
                            const LikelihoodPoint& start, const LikelihoodBounds& bounds,
                            const LikelihoodSearchSettings& settings);

/// The interval of the values `value(t)` over the trials whose negative log-likelihood is within
/// cutoff / 2 of the best: an inner bound of the profile-likelihood interval of that quantity.
DensityInterval ProfileInterval(const std::vector<EvaluatedTrial>& trials, double bestNll, double cutoff,
                                double (*value)(const EvaluatedTrial&));

/// The profile's interval around `estimate` widened on each side, on a log scale, by `logWidth`
/// in quadrature (unchanged when logWidth is 0).
DensityInterval WidenedInterval(const DensityInterval& profile, double estimate, double logWidth);

} // namespace ravik
