/*
 * Lends AreaStore connections from an idle list guarded by m_mutex, opening a new one when the
 * list is empty or `fresh` is set; a Lease hands its store back through giveBack when it is
 * destroyed.
 */
#include "store/StorePool.h"

namespace ravik::server {

StorePool::Lease StorePool::borrow(bool fresh)
{
    // A fresh store skips both the lock and the idle list, but it still joins the list when its
    // Lease ends.
    if (fresh)
        return Lease(*this, std::make_unique<AreaStore>(m_location, false));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_idle.empty()) {
            std::unique_ptr<AreaStore> s = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(s));
        }
    }
    return Lease(*this, std::make_unique<AreaStore>(m_location, false));
}

void StorePool::dropIdle()
{
    std::vector<std::unique_ptr<AreaStore>> idle;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The stores are swapped into a local vector, so they close when it goes out of scope,
        // after the lock is released.
        idle.swap(m_idle);
    }
}

void StorePool::giveBack(std::unique_ptr<AreaStore> s)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idle.push_back(std::move(s));
}

} // namespace ravik::server
