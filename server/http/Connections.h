#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_set>

namespace ravik::server {

/// What the server keeps of one connection: its socket, since when it has been waiting for a
/// complete request head, and the raw target of the request being read.
struct Connection
{
    using Clock = std::chrono::steady_clock;

    int fd = -1;
    Clock::time_point headSince;
    bool answering = false; ///< the head is complete; the request is being answered
    bool cut = false;       ///< shut down for an overdue head
    std::string target;
    /// The status the request's Content-Length calls for when it is not a number (400) or too
    /// large for one (413); 0 when it is fine (see DefuseContentLength).
    int badContentLength = 0;
};

/// The open connections, for the deadline of their request heads: each whole head must arrive
/// within the time limit, counted from the connection or from the end of its previous answer.
/// Thread-safe.
class ConnectionTable
{
public:
    /// A connection has been accepted on socket `fd`; its head's time starts now.
    Connection* opened(int fd);
    /// The connection has been closed: it is forgotten and deleted.
    void closed(Connection* c);
    /// Its request head is complete: the deadline does not apply while it is answered.
    void answering(Connection& c);
    /// Its answer has gone out: the next head's time starts now.
    void answered(Connection& c);
    /// Shuts down the connections whose request head is overdue.
    void cutOverdueHeads(std::chrono::seconds limit);

private:
    std::mutex m_lock;
    std::unordered_set<Connection*> m_connections;
};

} // namespace ravik::server
