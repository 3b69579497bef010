#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "calibration/LikelihoodObjective.h"

namespace ravik {

class Workspace;

// One replay of an area's history with chosen settings, run in a workspace of its own from a
// saved state: what the likelihood estimator evaluates. Every trial starts from the same saved
// state with the same hunt seed, so that two trials differ only by their settings.

/// The settings a trial replays with.
struct ReplayTrial
{
    int densityPosition = 0;  // Trk_density: the target winter density in tenths
    int capacityPosition = 0; // Trk_barkraftovrig
    double capacityTrend = 0; // CapacityTrend
    std::uint64_t huntSeed = 1;
};

/// The area's observations and harvest per replayed year, from the start year to the last year
/// with harvest.
std::vector<ObservedYear> ObservedHistory(const Workspace& ws);

/// The settled starts of the trials so far. The model run that settles a trial's start (4 000
/// years, a third of a trial's time) depends on the starting density and the capacity but not
/// on the capacity's trend, which only the replayed seasons read; trials that differ in the
/// trend alone share one run. The latest starts are kept; trials on several threads share them.
class SettledStarts
{
public:
    explicit SettledStarts(std::size_t kept = 48) : m_kept(kept) {}

    struct Start;
    std::shared_ptr<const Start> find(int densityPosition, int capacityPosition) const;
    void keep(int densityPosition, int capacityPosition, const Workspace& settled);

private:
    std::size_t m_kept;
    mutable std::mutex m_mutex;
    std::map<std::pair<int, int>, std::shared_ptr<const Start>> m_starts;
    std::deque<std::pair<int, int>> m_order; // oldest first
};

/// Replays the history in `ws` from a copy of `saved` with the trial's settings. `folder` is a
/// private folder for the season store the replay writes. Nothing else is written; `ws` holds the
/// replay's end afterwards. With `settled` the trial starts from a settled start kept there, or
/// keeps its own; the replay is the same either way.
ReplayRun RunTrialReplay(Workspace& ws, const Workspace& saved, const ReplayTrial& trial, const std::string& folder,
                         SettledStarts* settled = nullptr);

} // namespace ravik
