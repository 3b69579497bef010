#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "outlook/HuntChoice.h"

namespace ravik {

class Workspace;

// The outlook with risk: many possible futures of the coming seasons under fixed hunt options,
// each run through the real season driver in a workspace of its own, summarised per season as
// quantile bands and risks.

/// The quantities the outlook follows, under the model's names.
enum class OutlookQuantity
{
    WinterDensity,
    SummerDensity,
    HarvestTotal,
    HarvestBulls,
    HarvestCows,
    HarvestCalves,
    CalvesPerCow,
    SummerBullShare,
};
inline constexpr std::size_t OutlookQuantityCount = 8;
const char* OutlookQuantityName(OutlookQuantity q);

/// The median and the 10-90 % and 2.5-97.5 % bands of one quantity in one season.
struct OutlookBand
{
    double p2_5 = 0, p10 = 0, p50 = 0, p90 = 0, p97_5 = 0;
};

struct OutlookSeason
{
    int year = 0; // 1 for the first future season
    std::array<OutlookBand, OutlookQuantityCount> bands{};
    /// Share of futures whose winter density after this season is below the threshold.
    double pBelowThreshold = 0;
    /// Share of futures whose winter density has stayed within the goal interval in every
    /// season so far; set only when a goal interval is given.
    std::optional<double> pWithinGoal;
    /// Mean harvested weight (kg) of the season over the futures.
    double expectedMeatKg = 0;
};

/// What one future records after each of its seasons.
struct FutureSeason
{
    std::array<double, OutlookQuantityCount> values{};
    double meatKg = 0;
};

struct OutlookAlternativeResult
{
    HuntChoice choice;
    std::vector<OutlookSeason> seasons;
    /// Futures the season driver stopped early (a failure or a shot-out population); their
    /// remaining seasons count as empty.
    int stoppedFutures = 0;
    /// With a goal interval: the share of futures whose winter density after the last season
    /// lies within it, the planner's measure of a plan (MeetsGoal).
    std::optional<double> pGoal;
};

struct OutlookSettings
{
    int runs = 500;
    int years = 10;
    std::uint64_t seed = 5489u;
    /// Winter density the risk is measured against; unset: half the starting density.
    std::optional<double> threshold;
    /// Worker threads; 0: one per core.
    unsigned threads = 0;
    /// The ± of the starting density (two standard deviations of a normal distribution,
    /// truncated at 0); 0 starts every future from the state as it is.
    double densitySpread = 0;
    /// The management goal's interval of the winter density, when one is set.
    std::optional<std::pair<double, double>> goalInterval;
    /// Every future makes its own start instead of taking a copy of the worker's one start
    /// (the same result, slower; for checking the copy).
    bool startEveryFuture = false;
};

struct OutlookResult
{
    std::vector<OutlookAlternativeResult> alternatives;
    double startDensity = 0; // winter density of the start state
    double threshold = 0;    // the threshold used
    bool cancelled = false;
};

/// Brings a freshly built workspace (its own scripted host and clock, seeded with the run's
/// seed) into the state the outlook starts from: a first start, or an area's replay
/// with its estimate. `folder` is the worker's private folder, for every file the start and
/// the seasons write. Returns false when it cannot. Each worker starts once and every future
/// takes a copy of that state, so the start must not depend on the seed.
using OutlookStart = std::function<bool(Workspace&, const std::string& folder)>;

/// Called from the worker threads after each finished future with the count done and the total.
using OutlookProgress = std::function<void(int done, int total)>;

/// The seed of future `index` of a run: the run's own seed for the first, so that one future
/// repeats a single run of seasons; a mixed value for the others, so that futures never share a
/// sequence however the per-season seeds step on.
std::uint64_t OutlookFutureSeed(std::uint64_t runSeed, int index);

/// Every future of a run, before the summary: what the planner measures its goals on.
struct OutlookFutures
{
    /// futures[alternative][future][season]; a stopped future's later seasons are empty (zero).
    std::vector<std::vector<std::vector<FutureSeason>>> futures;
    /// Per alternative, the futures the season driver stopped early.
    std::vector<int> stopped;
    double startDensity = 0; // winter density of the start state
    bool cancelled = false;
};

/// Runs settings.runs futures of settings.years seasons for every alternative, in parallel, and
/// returns them as they are. Future i of every alternative takes the same seed, so alternatives
/// meet the same start densities and hunts (common random numbers). The result depends on the
/// seed only, never on the number of threads. Setting `cancel` stops the workers after their
/// current future; the result is then marked cancelled and holds no futures. Returns nothing
/// when the start fails.
std::optional<OutlookFutures> RunOutlookFutures(const OutlookStart& start, const std::vector<HuntChoice>& alternatives,
                                                const OutlookSettings& settings,
                                                const std::atomic<bool>* cancel = nullptr,
                                                const OutlookProgress& progress = {});

/// Runs settings.runs futures of settings.years seasons for every alternative, in parallel, and
/// summarises them. The result depends on the seed only, never on the number of threads.
/// Setting `cancel` stops the workers after their current future; the result is then marked
/// cancelled and holds no seasons. Returns nothing when the start fails.
std::optional<OutlookResult> RunOutlook(const OutlookStart& start, const std::vector<HuntChoice>& alternatives,
                                        const OutlookSettings& settings, const std::atomic<bool>* cancel = nullptr,
                                        const OutlookProgress& progress = {});

} // namespace ravik
