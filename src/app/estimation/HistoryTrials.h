#pragma once

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "app/estimation/TrialReplay.h"
#include "calibration/HistoryReplay.h"
#include "model/ModelState.h"

namespace ravik {

class Workspace;

// The likelihood's trials without the window's machinery: the area's history read once from a
// workspace into the seasons of the deterministic replay, and each trial a settle of the yearly
// model and that replay (src/calibration/SettledModel, HistoryReplay). What the window's replay
// of the same settings reads (the capacity of each season with its trend, the traffic and
// predator kills, the harvest) is taken as the window's seasons take it.

/// The settings of one trial: the target density and the capacity as control positions (here
/// not rounded), the capacity's yearly trend, an optional bend of the capacity's course (the log
/// of its factor in each replayed season, empty for none) and the mortality.
struct HistoryTrial
{
    double densityPosition = 0;
    double capacityPosition = 0;
    double capacityTrend = 0;
    std::vector<double> capacityLogCourse;
    MortalitySetting mortality;
};

class HistoryTrials
{
public:
    /// Reads the history of `saved` (an imported area with its start year chosen); `folder` is a
    /// private folder for what the preparation would write.
    HistoryTrials(const Workspace& saved, const std::string& folder);

    bool ready() const { return m_ready; }
    std::size_t seasons() const { return m_seasons.size(); }

    /// Settles and replays the trial; `end`, when given, takes the replay's last state.
    /// Thread-safe; the same settings give the same run on any thread and in any order.
    ReplayRun run(const HistoryTrial& trial, ModelState* end = nullptr) const;

    /// The settled model a trial's replay starts from (for tests and the outlook).
    bool settle(const HistoryTrial& trial, ModelState& m) const;

    /// The seasons the trial replays (each season's capacity set from the trial's).
    std::vector<HistorySeason> seasonsOf(const HistoryTrial& trial) const;

private:
    // A settled start is warm-started from the state settled at the nearest point of a fixed
    // lattice of densities and capacities, itself settled from the area's start: the same for
    // every order of the trials, so that the estimate does not depend on the threads.
    using LatticeKey = std::tuple<long, long, MortalitySetting>;
    ModelState startFor(const HistoryTrial& trial) const;
    ModelState modelWith(double density, double capacity, const MortalitySetting& mortality) const;

    bool m_ready = false;
    ModelState m_base;
    std::vector<HistorySeason> m_seasons;
    /// Each season's carrying capacity per unit of the capacity setting (its land use), and the
    /// years of trend its capacity holds.
    std::vector<double> m_landFactor;
    std::vector<double> m_trendYears;
    double m_extraSlope = 0;
    mutable std::mutex m_mutex;
    mutable std::map<LatticeKey, ModelState> m_lattice;
};

} // namespace ravik
