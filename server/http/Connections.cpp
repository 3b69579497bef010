#include "http/Connections.h"

#include <sys/socket.h>

namespace ravik::server {

Connection* ConnectionTable::opened(int fd)
{
    auto* c = new Connection;
    c->fd = fd;
    c->headSince = Connection::Clock::now();
    std::lock_guard<std::mutex> lock(m_lock);
    m_connections.insert(c);
    return c;
}

void ConnectionTable::closed(Connection* c)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_connections.erase(c);
    }
    delete c;
}

void ConnectionTable::answering(Connection& c)
{
    std::lock_guard<std::mutex> lock(m_lock);
    c.answering = true;
}

void ConnectionTable::answered(Connection& c)
{
    std::lock_guard<std::mutex> lock(m_lock);
    c.answering = false;
    c.headSince = Connection::Clock::now();
}

// The socket is shut down, not closed: the serving thread sees the end and closes it, and a
// connection is removed from the set (under the same lock) before its socket is closed, so no
// other socket is hit.
void ConnectionTable::cutOverdueHeads(std::chrono::seconds limit)
{
    const Connection::Clock::time_point now = Connection::Clock::now();
    std::lock_guard<std::mutex> lock(m_lock);
    for (Connection* c : m_connections) {
        if (!c->answering && !c->cut && now - c->headSince > limit) {
            shutdown(c->fd, SHUT_RDWR);
            c->cut = true;
        }
    }
}

} // namespace ravik::server
