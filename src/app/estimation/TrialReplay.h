#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calibration/LikelihoodObjective.h"

namespace ravik {

class Workspace;

// One replay of an area's history with chosen settings, run in a workspace of its own from a
// saved state: what the likelihood estimator evaluates. Every trial starts from the same saved
// state with the same hunt seed, so that two trials differ only by their settings.

/// Natural mortality in per cent a year as the mortality controls take it (cows, bulls, calves in
/// summer and in winter); -1: as the saved state has it.
struct MortalitySetting
{
    int cows = -1, bulls = -1, calvesSummer = -1, calvesWinter = -1;
    auto operator<=>(const MortalitySetting&) const = default;
};

/// The settings a trial replays with.
struct ReplayTrial
{
    int densityPosition = 0;  // Trk_density: the target winter density in tenths
    int capacityPosition = 0; // Trk_barkraftovrig
    double capacityTrend = 0; // CapacityTrend
    std::uint64_t huntSeed = 1;
    MortalitySetting mortality;
};

/// The mortality the saved state replays with.
MortalitySetting MortalityOf(const Workspace& ws);

/// Puts the parts of `m` that are set into the mortality controls and the model, as the
/// controls' handlers do.
void ApplyMortality(Workspace& ws, const MortalitySetting& m);

/// The area's observations and harvest per replayed year, from the start year to the last year
/// with harvest.
std::vector<ObservedYear> ObservedHistory(const Workspace& ws);

/// The settled starts of the trials so far. The model run that settles a trial's start (4 000
/// years, a third of a trial's time) depends on the starting density, the capacity and the
/// mortality but not on the capacity's trend, which only the replayed seasons read; trials that differ in the
/// trend alone share one run. The latest starts are kept; trials on several threads share them.
class SettledStarts
{
public:
    explicit SettledStarts(std::size_t kept = 48) : m_kept(kept) {}

    struct Start;
    std::shared_ptr<const Start> find(const ReplayTrial& trial) const;
    void keep(const ReplayTrial& trial, const Workspace& settled);

private:
    using Key = std::tuple<int, int, MortalitySetting>;
    static Key keyOf(const ReplayTrial& trial) { return {trial.densityPosition, trial.capacityPosition, trial.mortality}; }

    std::size_t m_kept;
    mutable std::mutex m_mutex;
    std::map<Key, std::shared_ptr<const Start>> m_starts;
    std::deque<Key> m_order; // oldest first
};

/// Replays the history in `ws` from a copy of `saved` with the trial's settings. `folder` is a
/// private folder for the season store the replay writes. Nothing else is written; `ws` holds the
/// replay's end afterwards. With `settled` the trial starts from a settled start kept there, or
/// keeps its own; the replay is the same either way.
ReplayRun RunTrialReplay(Workspace& ws, const Workspace& saved, const ReplayTrial& trial, const std::string& folder,
                         SettledStarts* settled = nullptr);

/// Prepares in `ws` what a trial with the settings `trial` starts from, as RunTrialReplay does,
/// and stops where its model run would start: `ws.model` then holds the model with the trial's
/// goals, capacity and mortality that the run settles. No timer runs.
void PrepareTrialStart(Workspace& ws, const Workspace& saved, const ReplayTrial& trial, const std::string& folder);

} // namespace ravik
