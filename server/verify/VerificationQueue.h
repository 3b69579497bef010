#pragma once

#include "text/ServerLog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ravik::server {

class BaseStates;

/// What the verifiers have done since the server started, for /metrics.
struct VerificationFigures
{
    std::atomic<std::int64_t> verified{0};
    std::atomic<std::int64_t> refused{0};
    std::atomic<std::int64_t> failed{0};         ///< database failures; the upload stays pending
    std::atomic<std::int64_t> cpuMicroseconds{0}; ///< CPU time of the replays
};

/// Where an upload came from: its client's address, the network that address counts in
/// (SharedNetworkOf) and its area ("14/5"). Uploads picked up from the database have none.
struct UploadOrigin
{
    std::string client;
    std::string network;
    std::string area;
};

/// How many uploads may wait for their replay here at once from one client address, from one
/// network and for one area. An upload beyond them is refused before it is stored (429), so
/// every upload that is acknowledged gets its verdict, whatever a flood sends.
struct QueueBounds
{
    std::size_t perClient = 16;
    std::size_t perNetwork = 64;
    std::size_t perArea = 512;
};

/// The uploads waiting for the server's replay, worked by threads of their own, each with its own
/// database connection and its own session of the engine. An upload is stored as pending before
/// it is acknowledged; a verifier replays it (ReplayVerifier), judges it (Judge) and records the
/// verdict: only then can it be served. The queue is fair: the verifiers take one upload of each
/// network in turn, so that a flood from a few networks delays a client of another by a few
/// replays at most. Uploads still pending when the server stops stay so in the database; a
/// server starting on it queues them again, and every server takes up the uploads left pending
/// for a while (those of a server that died) with pickUpPending.
class VerificationQueue
{
public:
    using Log = ServerLog;

    /// `writeLock`, when given, is held while a verdict is written (SQLite: one writer at a time).
    VerificationQueue(std::string databaseLocation, std::function<int()> currentYear, std::mutex* writeLock, Log log,
                      QueueBounds bounds = {});
    ~VerificationQueue();
    VerificationQueue(const VerificationQueue&) = delete;
    VerificationQueue& operator=(const VerificationQueue&) = delete;

    /// Queues the uploads pending in the database and starts `threads` verifiers (at least one).
    void start(int threads);
    /// Takes a place for an upload from `origin` before it is stored; false with a Swedish reason
    /// when one of the bounds is reached. The place is given back by release (the upload was not
    /// stored) or when its verdict is written.
    bool reserve(const UploadOrigin& origin, std::string& why);
    void release(const UploadOrigin& origin);
    /// Queues upload `id` in the place reserved for `origin`.
    void submit(std::int64_t id, const UploadOrigin& origin);
    /// Queues upload `id`, found pending in the database (at most 100 000 wait; beyond that an
    /// upload stays pending in the database until it is picked up again).
    void submit(std::int64_t id);
    /// Queues the uploads pending in the database that were received at or before `receivedBy`
    /// (a UtcNow time): those of this server that are not queued any more, and those of a server
    /// that stopped or died. Returns how many were queued anew.
    std::size_t pickUpPending(const std::string& receivedBy);
    /// Stops the verifiers after the replay each is doing.
    void stop();
    /// Runs `settled` once upload `id` has its verdict written, or when its replay failed, or
    /// `limit` from now (see expireWaiters), or when the waiters are released, whichever comes
    /// first; at once when `id` is neither queued nor being replayed. It runs on another thread,
    /// never under the queue's lock. The answer to an upload waits for it, so that a program that
    /// reads after its upload was answered finds it served once verified.
    void whenSettled(std::int64_t id, std::chrono::milliseconds limit, std::function<void()> settled);
    /// Runs the waiters whose limit has passed (called every fraction of a second).
    void expireWaiters();
    /// Runs every waiter now (before the server stops: their uploads stay pending).
    void releaseWaiters();
    /// Uploads queued or being replayed.
    std::size_t length() const;
    /// Uploads queued, and being replayed.
    std::size_t queued() const;
    std::size_t replaying() const;
    /// Waits until nothing is queued or being replayed; false when `limit` passed first.
    bool waitUntilIdle(std::chrono::milliseconds limit) const;
    const VerificationFigures& figures() const { return m_figures; }

private:
    void work();
    bool take(std::int64_t& id);
    void done(std::int64_t id);
    /// Queues `id` again after its connection was lost; false when stopping.
    bool requeue(std::int64_t id);
    void failed(std::int64_t id, const std::exception& e);
    /// Takes the waiters that `due` picks out of the list; called under m_lock.
    template <typename Due> std::vector<std::function<void()>> takeWaiters(Due due);
    /// Queues `id` at the end of its network's turn; called under m_lock.
    void enqueue(std::int64_t id, const std::string& network);
    /// Gives back the places of `origin`; called under m_lock.
    void unreserve(const UploadOrigin& origin);

    struct Waiter
    {
        std::int64_t id;
        std::chrono::steady_clock::time_point deadline;
        std::function<void()> settled;
    };

    std::string m_location;
    std::function<int()> m_currentYear;
    std::mutex* m_writeLock;
    Log m_log;
    std::unique_ptr<BaseStates> m_bases;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    QueueBounds m_bounds;
    std::map<std::string, std::deque<std::int64_t>> m_byNetwork; ///< queued, by network
    std::deque<std::string> m_turns;                              ///< networks with queued uploads, next first
    std::size_t m_queued = 0;
    std::unordered_map<std::int64_t, UploadOrigin> m_open; ///< queued or being replayed
    std::unordered_map<std::string, std::size_t> m_perClient, m_perNetwork, m_perArea; ///< places taken
    std::vector<Waiter> m_waiters;
    std::size_t m_busy = 0;
    bool m_stopping = false;
    std::atomic<bool> m_cancel{false}; ///< set with m_stopping, read by the replays
    std::vector<std::thread> m_threads;
    VerificationFigures m_figures;
};

} // namespace ravik::server
