#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "outlook/HuntChoice.h"
#include "outlook/OutlookEngine.h"
#include "outlook/PlanGoal.h"

namespace ravik {

// The harvest planner: which quota, calf share and bull share, the same in every season of the
// plan, reaches the management goal, and how sure that is. Every plan is measured with the
// outlook's futures (the real season driver from the area's estimated state, each future
// starting from a density drawn from the estimate's ±); the search compares plans on the same
// futures (common random numbers), and the answer's probability is measured again on futures of
// their own, so that it is not the lucky draw that chose it.

/// The bounds of the decision, which the user may narrow: quota per 1000 ha, calf share of the
/// harvest (%) and the bulls' share of the adults (%).
struct PlanBounds
{
    std::pair<double, double> quota{0, 6};
    std::pair<double, double> calves{30, 70};
    std::pair<double, double> bulls{30, 70};
};

struct PlanSettings
{
    PlanGoal goal;
    PlanBounds bounds;
    int years = 3;
    /// Futures of the final measurement of each answer; the search uses fewer (a fortieth in
    /// the coarse pass, an eighth around the best).
    int runs = 2000;
    /// The probability the largest harvest must still reach the goal with (0..1).
    double level = 0.8;
    std::uint64_t seed = 5489u;
    unsigned threads = 0; // 0: one per core
    /// The ± of the starting density (as OutlookSettings::densitySpread).
    double densitySpread = 0;
    /// "Kvotering" and the rules as the page "Jaga" holds them; every plan keeps them.
    HuntChoice base;
};

/// A plan measured on futures: the probability of meeting the goal and the expected harvest.
struct PlanEstimate
{
    HuntChoice choice;
    double pGoal = 0;
    double expectedHarvest = 0; // animals over all seasons of the plan, mean over the futures
};

/// The mean harvest of one season in animals for the whole area, per class.
struct PlanHarvest
{
    double bulls = 0, cows = 0, calves = 0, total = 0;
};

/// An answer measured on its own futures.
struct PlanAnswer
{
    PlanEstimate estimate;
    std::vector<PlanHarvest> harvest;     // per season
    std::vector<OutlookBand> winter;      // the winter density's quantiles per season
    /// What its futures reach of each part of the goal, measured alone.
    std::vector<GoalPartReach> parts;
    int stoppedFutures = 0;
};

struct PlanResult
{
    PlanAnswer best;
    /// The largest expected harvest whose probability reaches the level; nothing when no plan
    /// measured in the search does.
    std::optional<PlanAnswer> largestAtLevel;
    /// The probability of meeting the goal against the quota, with the best plan's calf and
    /// bull shares.
    std::vector<PlanEstimate> curve;
    /// For each part of the goal (as GoalPartsReached orders them), the highest share of futures
    /// meeting it that any plan measured reached: a part below the level here is one no plan
    /// within the bounds reaches.
    std::vector<double> partsMostReached;
    int evaluations = 0; // plans measured (each on a set of futures)
    long long futures = 0;
    double startDensity = 0;
    bool cancelled = false;
};

/// Called from the worker threads after each finished future with the share of the plan's
/// futures done (0..1).
using PlanProgress = std::function<void(double share)>;

/// The plan's quota, calf share and bull share rounded to what the page "Jaga" takes: a tenth of
/// an animal per 1000 ha, whole per cents.
HuntChoice PlanChoice(const HuntChoice& base, double quota, double calvesPct, double bullsPct);

/// The share of `futures` that meet the goal, and their mean harvest over all seasons.
PlanEstimate MeasurePlan(const HuntChoice& choice, const std::vector<std::vector<FutureSeason>>& futures,
                         const PlanGoal& goal);

/// Searches the plan. The answer depends on the settings only, never on the number of threads.
/// `cancel` stops it within one future per worker; the result is then marked cancelled. Returns
/// nothing when the start fails.
std::optional<PlanResult> RunPlan(const OutlookStart& start, const PlanSettings& settings,
                                  const std::atomic<bool>* cancel = nullptr, const PlanProgress& progress = {});

} // namespace ravik
