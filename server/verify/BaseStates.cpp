/*
 * Caches base states under one mutex. A verifier looks for a state with find; if none fits, it
 * holds the token from making while it builds one, then stores it with keep. Two insertion-order
 * queues bound the kept states separately for imported and changed mortality settings.
 */
#include "verify/BaseStates.h"

#include "areadata/ServerFetch.h"

namespace ravik::server {

BaseStates::Key BaseStates::keyOf(const CalibrationKey& k)
{
    return {k.county, k.area, k.startYear, k.calfMortality, k.bullMortality, k.cowMortality};
}

std::shared_ptr<BaseState> BaseStates::find(const CalibrationKey& key, const std::string& answer) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_states.find(keyOf(key));
    // The area's statistics answer is not part of the key: a state made from another answer is not
    // returned, so the caller makes a new one.
    return it != m_states.end() && it->second->answer == answer ? it->second : nullptr;
}

std::shared_ptr<void> BaseStates::making(const CalibrationKey& key)
{
    const Key k = keyOf(key);
    std::unique_lock lock(m_mutex);
    // Waits until no other verifier is making this key, then claims it.
    m_made.wait(lock, [&] { return !m_beingMade.count(k); });
    m_beingMade.insert(k);
    // The deleter runs when the last copy is dropped, even though the pointer is null: it releases
    // the key and wakes every waiter. The lambda holds `this`, so BaseStates must outlive the
    // token.
    return std::shared_ptr<void>(nullptr, [this, k](void*) {
        {
            std::lock_guard done(m_mutex);
            m_beingMade.erase(k);
        }
        m_made.notify_all();
    });
}

std::shared_ptr<BaseState> BaseStates::keep(const CalibrationKey& key, const std::string& answer,
                                            const Workspace& settled)
{
    auto state = std::make_shared<BaseState>();
    state->answer = answer;
    // The copy is made before taking the lock; when it fails, nothing is stored.
    if (!state->ws.copyStateFrom(settled))
        return nullptr;
    std::lock_guard lock(m_mutex);
    const Key k = keyOf(key);
    const auto it = m_states.find(k);
    if (it != m_states.end()) {
        // Made again from other statistics (or by another verifier at the same time): the
        // newest stands.
        it->second = state;
        // A replaced state keeps its key's old place in its queue.
        return state;
    }
    m_states.emplace(k, state);
    const bool imported = key.calfMortality == AreaImportMortality.calf && key.bullMortality == AreaImportMortality.bull
                          && key.cowMortality == AreaImportMortality.cow;
    std::deque<Key>& order = imported ? m_imported : m_changed;
    order.push_back(k);
    // For example, with 256 imported kept, the 257th new key evicts the oldest imported key, never
    // a changed one.
    if (order.size() > (imported ? m_keptImported : m_keptChanged)) {
        m_states.erase(order.front());
        order.pop_front();
    }
    return state;
}

std::size_t BaseStates::size() const
{
    std::lock_guard lock(m_mutex);
    return m_states.size();
}

} // namespace ravik::server
