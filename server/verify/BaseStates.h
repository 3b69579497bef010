#pragma once

#include "app/estimation/TrialReplay.h"
#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "store/Records.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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
/// they were made from (new statistics make a new one). The latest `imported` with the import's
/// mortality settings are kept (each cost a base estimation, about a second of CPU, and takes
/// some 200 KB), and apart from them the latest `changed` with other settings (made from those
/// in some milliseconds), so that uploads varying the mortality cannot push out the costly ones.
/// Verifiers on several threads share them. Thread-safe.
class BaseStates
{
public:
    explicit BaseStates(std::size_t imported = 256, std::size_t changed = 64)
        : m_keptImported(imported), m_keptChanged(changed)
    {
    }

    std::shared_ptr<BaseState> find(const CalibrationKey& key, const std::string& answer) const;
    /// Held by the verifier that makes the state of `key`: another that needs it meanwhile waits
    /// for it and finds it made, rather than making it a second time (a base estimation costs
    /// about a second of CPU).
    /// The verifier holds what it gets until it has kept the state (or failed to make it).
    std::shared_ptr<void> making(const CalibrationKey& key);
    /// Keeps a copy of `settled`; returns the kept state.
    std::shared_ptr<BaseState> keep(const CalibrationKey& key, const std::string& answer, const Workspace& settled);
    std::size_t size() const;

private:
    using Key = std::tuple<int, int, int, int, int, int>;
    static Key keyOf(const CalibrationKey& k);

    std::size_t m_keptImported;
    std::size_t m_keptChanged;
    mutable std::mutex m_mutex;
    std::map<Key, std::shared_ptr<BaseState>> m_states;
    std::deque<Key> m_imported; // with the import's mortality settings, oldest first
    std::deque<Key> m_changed;  // with other mortality settings, oldest first
    std::set<Key> m_beingMade;
    std::condition_variable m_made;
};

} // namespace ravik::server
