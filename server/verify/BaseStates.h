#pragma once

#include "app/estimation/TrialReplay.h"
#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "store/Records.h"

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace ravik::server {

/// The state a replay of an area starts from: the session after the area's import, the choice
/// of its start year and the base estimation, with the settled starts of the replays made from
/// it so far (uploads of one estimation often differ in the capacity trend alone).
struct BaseState
{
    std::string answer; ///< the area's statistics answer it was made from
    ScriptedHost host;
    SystemClock clock;
    Workspace ws{host, clock, 1};
    SettledStarts settled{8};
};

/// The base states made so far, by area, start year, mortality settings and the area's answer
/// they were made from (new statistics make a new one). The latest `kept` are kept; verifiers on
/// several threads share them. Thread-safe.
class BaseStates
{
public:
    explicit BaseStates(std::size_t kept = 64) : m_kept(kept) {}

    std::shared_ptr<BaseState> find(const CalibrationKey& key, const std::string& answer) const;
    /// Keeps a copy of `settled`; returns the kept state.
    std::shared_ptr<BaseState> keep(const CalibrationKey& key, const std::string& answer, const Workspace& settled);
    std::size_t size() const;

private:
    using Key = std::tuple<int, int, int, int, int, int>;
    static Key keyOf(const CalibrationKey& k);

    std::size_t m_kept;
    mutable std::mutex m_mutex;
    std::map<Key, std::shared_ptr<BaseState>> m_states;
    std::deque<Key> m_order; // oldest first
};

} // namespace ravik::server
