/*
 * Simulates many futures of each hunting alternative on worker threads and collects their seasons.
 * Each future gets its own Workspace, which is either started by the caller's start function or
 * copied from a start made once per worker. The future applies its HuntChoice, may rescale the
 * starting density at random, and then presses the next-season button for the set number of years,
 * recording each season. RunOutlookFutures hands out tasks through an atomic counter and groups
 * the results by alternative, and RunOutlook summarises them and counts how many futures meet the
 * goal. Seeds depend only on the run seed and the future's index.
 */
#include "outlook/OutlookEngine.h"

#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "core/PrivateFolder.h"
#include "outlook/OutlookSummary.h"
#include "outlook/PlanGoal.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace ravik {

namespace {

// Mixes the bits of a 64-bit value, so that neighbouring inputs give unrelated outputs for seeds.
std::uint64_t splitmix64(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// started stays false when the start failed or the task was never run. stopped marks a future that
// ended before its last year.
struct FutureRun
{
    std::vector<FutureSeason> seasons;
    double startDensity = 0;
    bool started = false;
    bool stopped = false;
};

// The starting winter population scaled so that its density is `density`.
void scaleStart(ModelState& m, double density)
{
    // The negated test also skips a NaN density, leaving the population unchanged.
    if (!(m.WinterDensity > 0))
        return;
    // Example: scaling from 0.5 to 0.4 multiplies every count by 0.8.
    const double factor = density / m.WinterDensity;
    for (double& n : m.WinterFemales)
        n *= factor;
    for (double& n : m.WinterMales)
        n *= factor;
    m.WinterCows *= factor;
    m.WinterBulls *= factor;
    m.WinterAdults *= factor;
    m.WinterCalves *= factor;
    m.WinterTotal *= factor;
    m.WinterDensity = density;
}

// A density from the estimate's ±, read as two standard deviations of a normal distribution
// truncated at 0.
double drawDensity(double estimate, double spread, std::uint64_t seed)
{
    // The same seed always gives the same density.
    std::mt19937_64 generator(splitmix64(seed ^ 0xD1B54A32D192ED03ull));
    std::normal_distribution<double> normal(estimate, spread / 2);
    // Negative draws are redrawn, and if 1000 tries all fall below 0 the density is 0.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const double d = normal(generator);
        if (d >= 0)
            return d;
    }
    return 0;
}

FutureSeason recordSeason(const ModelState& m)
{
    FutureSeason s;
    // A non-finite quantity is stored as 0.
    auto set = [&s](OutlookQuantity q, double v) { s.values[static_cast<std::size_t>(q)] = std::isfinite(v) ? v : 0; };
    set(OutlookQuantity::WinterDensity, m.WinterDensity);
    set(OutlookQuantity::SummerDensity, m.SummerDensity);
    set(OutlookQuantity::HarvestTotal, m.HarvestTotal);
    set(OutlookQuantity::HarvestBulls, m.HarvestBulls);
    set(OutlookQuantity::HarvestCows, m.HarvestCows);
    set(OutlookQuantity::HarvestCalves, m.HarvestCalves);
    set(OutlookQuantity::CalvesPerCow, m.CalvesPerCow);
    set(OutlookQuantity::SummerBullShare, m.SummerAdults > 0 ? m.SummerBulls / m.SummerAdults : 0);
    // The meat sum is stored as computed, without the finite check.
    s.meatKg = m.HarvestWeightBulls + m.HarvestWeightCows + m.HarvestWeightCalves;
    return s;
}

// One worker's start, made once and copied into each of its futures.
struct StartedWorkspace
{
    ScriptedHost host;
    SystemClock clock;
    Workspace ws;
    bool ok;

    // ok records whether the start function succeeded.
    StartedWorkspace(const OutlookStart& start, std::uint64_t seed, const std::string& folder)
        : ws(host, clock, seed), ok(false)
    {
        ws.fixedSeed = true;
        ws.seedValue = seed;
        ok = start(ws, folder);
    }
};

FutureRun runFuture(const OutlookStart& start, const StartedWorkspace* started, const HuntChoice& choice,
                    const OutlookSettings& settings, std::uint64_t seed, const std::string& folder)
{
    FutureRun run;
    ScriptedHost host;
    SystemClock clock;
    Workspace ws(host, clock, seed);
    ws.fixedSeed = true;
    ws.seedValue = seed;
    // A shared start that failed, or a copy that fails, leaves the future not ready.
    const bool ready = started ? started->ok && ws.copyStateFrom(started->ws) : start(ws, folder);
    // The copy brings the start's seed, and from the window a clock-seeded workspace: futures
    // pressing in the same millisecond would then share their hunts.
    ws.fixedSeed = true;
    ws.seedValue = seed;
    if (!ready)
        return run;
    run.started = true;
    // Both folders point into the worker's private folder, and with the save and biodata boxes off
    // the futures should not write into a person's own files.
    ws.paths.Appdata = folder;
    ws.paths.MyDocs = folder;
    ws.controls.set(ControlId::chk_save, 0);
    ws.controls.set(ControlId::chk_biodata, 0);
    ApplyHuntChoice(ws, choice);
    // The density is read before scaling, so startDensity is the unscaled estimate.
    run.startDensity = ws.model.WinterDensity;
    if (settings.densitySpread > 0)
        scaleStart(ws.model, drawDensity(run.startDensity, settings.densitySpread, seed));

    // seasons is sized up front, so a stopped future keeps default seasons after its last recorded
    // one.
    run.seasons.resize(static_cast<std::size_t>(settings.years));
    for (std::size_t y = 0; y < run.seasons.size(); ++y) {
        const std::optional<std::string> failure = PressNextSeason(ws, choice);
        if (failure || !ws.model.HuntMode) {
            // A failed season or a shot-out population that reset the model: what follows is
            // no population and no harvest.
            run.stopped = true;
            break;
        }
        run.seasons[y] = recordSeason(ws.model);
    }
    return run;
}

} // namespace

const char* OutlookQuantityName(OutlookQuantity q)
{
    static const char* const Names[OutlookQuantityCount] = {"WinterDensity", "SummerDensity", "HarvestTotal",
                                                            "HarvestBulls",  "HarvestCows",   "HarvestCalves",
                                                            "CalvesPerCow",  "SummerBullShare"};
    // The index is not checked, so q must lie below OutlookQuantityCount.
    return Names[static_cast<std::size_t>(q)];
}

std::uint64_t OutlookFutureSeed(std::uint64_t runSeed, int index)
{
    // Future 0 runs with the run seed itself. Other indices get a mixed value with the top bit
    // cleared.
    if (index == 0)
        return runSeed;
    return splitmix64(runSeed ^ splitmix64(static_cast<std::uint64_t>(index))) & 0x7FFFFFFFFFFFFFFFull;
}

std::optional<OutlookFutures> RunOutlookFutures(const OutlookStart& start, const std::vector<HuntChoice>& alternatives,
                                                const OutlookSettings& settings, const std::atomic<bool>* cancel,
                                                const OutlookProgress& progress)
{
    const int runs = std::max(1, settings.runs);
    // Task t is future t % runs of alternative t / runs. Futures with the same index therefore
    // share a seed across alternatives.
    const int total = runs * static_cast<int>(alternatives.size());
    std::vector<FutureRun> futures(static_cast<std::size_t>(total));
    std::atomic<int> next{0}, done{0};
    auto work = [&] {
        // Its futures start and write their season stores in a folder of their own.
        PrivateFolder folder("ravik-outlook");
        std::unique_ptr<StartedWorkspace> started;
        // Each worker claims the next task number atomically until all tasks are taken.
        for (int task = next++; task < total; task = next++) {
            // On cancel, unclaimed futures stay unstarted.
            if (cancel && cancel->load())
                return;
            // The worker starts lazily, once, with settings.seed rather than the future's own
            // seed.
            if (!started && !settings.startEveryFuture)
                started = std::make_unique<StartedWorkspace>(start, settings.seed, folder.path());
            const HuntChoice& choice = alternatives[static_cast<std::size_t>(task / runs)];
            futures[static_cast<std::size_t>(task)] = runFuture(start, started.get(), choice, settings,
                                                                OutlookFutureSeed(settings.seed, task % runs),
                                                                folder.path());
            const int finished = ++done;
            if (progress)
                progress(finished, total);
        }
    };
    // hardware_concurrency may report 0, hence the minimum of 1. The count is capped at the number
    // of tasks.
    unsigned threads = settings.threads ? settings.threads : std::max(1u, std::thread::hardware_concurrency());
    threads = std::min(threads, static_cast<unsigned>(std::max(1, total)));
    {
        std::vector<std::jthread> workers;
        for (unsigned t = 1; t < threads; ++t)
            workers.emplace_back(work);
        work();
    }

    OutlookFutures result;
    if (cancel && cancel->load()) {
        result.cancelled = true;
        return result;
    }
    // A single future that failed to start discards the whole result.
    if (std::any_of(futures.begin(), futures.end(), [](const FutureRun& f) { return !f.started; }))
        return std::nullopt;
    // With no alternatives there are no futures and the start density is 0.
    result.startDensity = futures.empty() ? 0 : futures.front().startDensity;
    for (std::size_t a = 0; a < alternatives.size(); ++a) {
        std::vector<std::vector<FutureSeason>> seasons;
        int stopped = 0;
        for (int f = 0; f < runs; ++f) {
            FutureRun& run = futures[a * static_cast<std::size_t>(runs) + static_cast<std::size_t>(f)];
            stopped += run.stopped ? 1 : 0;
            seasons.push_back(std::move(run.seasons));
        }
        result.futures.push_back(std::move(seasons));
        result.stopped.push_back(stopped);
    }
    return result;
}

std::optional<OutlookResult> RunOutlook(const OutlookStart& start, const std::vector<HuntChoice>& alternatives,
                                        const OutlookSettings& settings, const std::atomic<bool>* cancel,
                                        const OutlookProgress& progress)
{
    const std::optional<OutlookFutures> futures = RunOutlookFutures(start, alternatives, settings, cancel, progress);
    if (!futures)
        return std::nullopt;
    OutlookResult result;
    if (futures->cancelled) {
        result.cancelled = true;
        return result;
    }
    result.startDensity = futures->startDensity;
    // Without a set threshold it defaults to half the starting density.
    result.threshold = settings.threshold ? *settings.threshold : result.startDensity / 2;
    for (std::size_t a = 0; a < alternatives.size(); ++a) {
        OutlookAlternativeResult alternative;
        alternative.choice = alternatives[a];
        alternative.stoppedFutures = futures->stopped[a];
        alternative.seasons = SummariseFutures(futures->futures[a], result.threshold, settings.goalInterval);
        // pGoal is the fraction of this alternative's futures whose seasons meet the goal
        // interval.
        if (settings.goalInterval && !futures->futures[a].empty()) {
            const PlanGoal goal{settings.goalInterval->first, settings.goalInterval->second, {}, {}, {}};
            int met = 0;
            for (const auto& future : futures->futures[a])
                met += MeetsGoal(future, goal) ? 1 : 0;
            alternative.pGoal = static_cast<double>(met) / static_cast<double>(futures->futures[a].size());
        }
        result.alternatives.push_back(std::move(alternative));
    }
    return result;
}

} // namespace ravik
