#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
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

/// The uploads waiting for the server's replay, worked by threads of their own, each with its own
/// database connection and its own session of the engine. An upload is stored as pending before
/// it is acknowledged; a verifier replays it (ReplayVerifier), judges it (Judge) and records the
/// verdict: only then can it be served. Uploads still pending when the server stops stay so in
/// the database; a server starting on it queues them again.
class VerificationQueue
{
public:
    using Log = std::function<void(const std::string&)>;

    /// `writeLock`, when given, is held while a verdict is written (SQLite: one writer at a time).
    VerificationQueue(std::string databaseLocation, std::function<int()> currentYear, std::mutex* writeLock, Log log);
    ~VerificationQueue();
    VerificationQueue(const VerificationQueue&) = delete;
    VerificationQueue& operator=(const VerificationQueue&) = delete;

    /// Queues the uploads pending in the database and starts `threads` verifiers (at least one).
    void start(int threads);
    /// Queues upload `id` (at most 100 000 wait; beyond that an upload stays pending in the
    /// database until the next start).
    void submit(std::int64_t id);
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
    std::deque<std::int64_t> m_ids;
    std::unordered_set<std::int64_t> m_open; ///< queued or being replayed
    std::vector<Waiter> m_waiters;
    std::size_t m_busy = 0;
    bool m_stopping = false;
    std::atomic<bool> m_cancel{false}; ///< set with m_stopping, read by the replays
    std::vector<std::thread> m_threads;
    VerificationFigures m_figures;
};

} // namespace ravik::server
