#pragma once

#include "store/AreaStore.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ravik::server {

/// Database connections for the serving threads: a connection is borrowed for one request and
/// given back, so each is used by one thread at a time and none is opened per request.
class StorePool
{
public:
    explicit StorePool(std::string location) : m_location(std::move(location)) {}

    class Lease
    {
    public:
        Lease(StorePool& pool, std::unique_ptr<AreaStore> store) : m_pool(pool), m_store(std::move(store)) {}
        ~Lease()
        {
            if (m_store)
                m_pool.giveBack(std::move(m_store));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        AreaStore& operator*() { return *m_store; }
        /// After a database failure the connection is closed rather than reused.
        void discard() { m_store.reset(); }

    private:
        StorePool& m_pool;
        std::unique_ptr<AreaStore> m_store;
    };

    /// An idle connection, or a new one when every connection is lent out or `fresh` is set.
    /// Throws DatabaseError.
    Lease borrow(bool fresh = false);
    /// Closes the idle connections (after one was found lost: the others are likely lost too).
    void dropIdle();

private:
    void giveBack(std::unique_ptr<AreaStore> s);

    std::string m_location;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<AreaStore>> m_idle;
};

} // namespace ravik::server
