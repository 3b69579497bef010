/*
 * Queues uploads for replay and verdict, and hands them to worker threads that each keep their own
 * database connection and verifier. An upload counts against its client, network and area from
 * reserve until done or release. Ids enter through submit, pickUpPending or requeue. take hands
 * them out one network at a time, round-robin. done closes an id and wakes its waiters. All shared
 * state sits under m_lock, and waiter callbacks always run after that lock is let go.
 */
#include "verify/VerificationQueue.h"

#include "store/AreaStore.h"
#include "verify/BaseStates.h"
#include "verify/Judgement.h"
#include "verify/OwnAnswers.h"
#include "verify/ReplayVerifier.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace ravik::server {

namespace {

constexpr std::size_t MaxQueued = 100000;

// The CPU time of the calling thread: what one replay costs, whatever the other threads do.
double threadCpuSeconds()
{
    // Example: 2 s and 500 000 000 ns give 2.5 seconds.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Replays yield to the threads that answer requests: on Linux a thread has a nice value of its
// own, so a queue of costly replays (the first upload of many areas at once) slows reads as
// little as the scheduler allows. A failure (a container that forbids it) changes nothing else.
void lowerThreadPriority()
{
    constexpr int Nice = 10;
    // The return value is not checked, so a refused change leaves the thread at its current
    // priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), Nice);
}

} // namespace

VerificationQueue::VerificationQueue(std::string databaseLocation, std::function<int()> currentYear,
                                     std::mutex* writeLock, Log log, QueueBounds bounds)
    : m_location(std::move(databaseLocation)), m_currentYear(std::move(currentYear)), m_writeLock(writeLock),
      m_log(std::move(log)), m_bases(std::make_unique<BaseStates>()), m_bounds(bounds)
{
}

VerificationQueue::~VerificationQueue()
{
    stop();
}

void VerificationQueue::start(int threads)
{
    // Runs before any worker starts, so the pending uploads are already queued when the first take
    // waits.
    pickUpPending("9");
    // A request for zero or fewer threads still starts one worker.
    for (int i = 0; i < std::max(1, threads); ++i)
        m_threads.emplace_back([this] { work(); });
}

std::size_t VerificationQueue::pickUpPending(const std::string& receivedBy)
{
    std::size_t queued = 0;
    try {
        // A connection of its own for the read, separate from the workers' connections.
        AreaStore store(m_location, false);
        for (std::int64_t id : store.uploads().pendingIds(static_cast<int>(MaxQueued), receivedBy)) {
            std::lock_guard lock(m_lock);
            // An id already open is skipped, so an upload that is queued or being replayed is
            // never queued twice. Ids past MaxQueued stay pending in the database for a later
            // pickup.
            if (m_stopping || m_queued >= MaxQueued || m_open.count(id))
                continue;
            // Database pickups have an empty origin, so unreserve finds no counter for them and
            // changes nothing.
            m_open.emplace(id, UploadOrigin{});
            enqueue(id, "");
            ++queued;
        }
    } catch (const DatabaseError& e) {
        if (m_log)
            m_log(LogLevel::Error, std::string("Väntande uppladdningar kunde inte läsas: ") + e.what());
    }
    return queued;
}

void VerificationQueue::enqueue(std::int64_t id, const std::string& network)
{
    // Each network has at most one entry in m_turns: it is added only when its list goes from
    // empty to one id. Every upload without an origin shares the empty-string network and so gets
    // a single turn.
    std::deque<std::int64_t>& ids = m_byNetwork[network];
    if (ids.empty())
        m_turns.push_back(network);
    ids.push_back(id);
    ++m_queued;
    // Wakes idle workers in take and any caller in waitUntilIdle.
    m_changed.notify_all();
}

bool VerificationQueue::reserve(const UploadOrigin& origin, std::string& why)
{
    std::lock_guard lock(m_lock);
    const auto taken = [](const auto& counts, const std::string& key) {
        const auto it = counts.find(key);
        return it == counts.end() ? std::size_t{0} : it->second;
    };
    // Example: with perClient 16, a client's 17th reserve fails until one of its 16 gets a verdict
    // or is released.
    if (taken(m_perClient, origin.client) >= m_bounds.perClient
        || taken(m_perNetwork, origin.network) >= m_bounds.perNetwork) {
        why = "Dataservern har redan många uppladdningar från din adress eller ditt nät att pröva; försök igen om en stund.";
        return false;
    }
    if (taken(m_perArea, origin.area) >= m_bounds.perArea) {
        why = "Dataservern har redan många uppladdningar för området att pröva; försök igen om en stund.";
        return false;
    }
    // All three counters rise together, and unreserve lowers all three, so they stay in step.
    ++m_perClient[origin.client];
    ++m_perNetwork[origin.network];
    ++m_perArea[origin.area];
    return true;
}

void VerificationQueue::unreserve(const UploadOrigin& origin)
{
    for (auto* counts : {&m_perClient, &m_perNetwork, &m_perArea}) {
        // Picks the origin field that matches the map being walked.
        const std::string& key = counts == &m_perClient ? origin.client : counts == &m_perNetwork ? origin.network : origin.area;
        const auto it = counts->find(key);
        // Entries are erased at zero, so the maps hold only places still taken.
        if (it != counts->end() && --it->second == 0)
            counts->erase(it);
    }
}

void VerificationQueue::release(const UploadOrigin& origin)
{
    std::lock_guard lock(m_lock);
    unreserve(origin);
}

void VerificationQueue::submit(std::int64_t id, const UploadOrigin& origin)
{
    std::lock_guard lock(m_lock);
    // The place was reserved, so the bounds hold; it is given back with the verdict.
    if (m_stopping || !m_open.emplace(id, origin).second) {
        unreserve(origin);
        return;
    }
    enqueue(id, origin.network);
}

void VerificationQueue::submit(std::int64_t id)
{
    std::lock_guard lock(m_lock);
    // Without an origin there is no reservation, so only MaxQueued limits these.
    if (m_stopping || m_queued >= MaxQueued || !m_open.emplace(id, UploadOrigin{}).second)
        return;
    enqueue(id, "");
}

void VerificationQueue::stop()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        // m_cancel lets a replay that is already running stop early. m_stopping makes take return
        // false.
        m_cancel = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    // A second stop, for example from the destructor, finds no threads left to join.
    m_threads.clear();
}

template <typename Due> std::vector<std::function<void()>> VerificationQueue::takeWaiters(Due due)
{
    std::vector<std::function<void()>> out;
    // stable_partition keeps the waiters that are not due at the front, in their order. The due
    // ones end up at the back, and their callbacks are moved out.
    const auto gone = std::stable_partition(m_waiters.begin(), m_waiters.end(), [&](const Waiter& w) { return !due(w); });
    for (auto it = gone; it != m_waiters.end(); ++it)
        out.push_back(std::move(it->settled));
    m_waiters.erase(gone, m_waiters.end());
    return out;
}

void VerificationQueue::whenSettled(std::int64_t id, std::chrono::milliseconds limit, std::function<void()> settled)
{
    {
        std::lock_guard lock(m_lock);
        if (m_open.count(id)) {
            m_waiters.push_back({id, std::chrono::steady_clock::now() + limit, std::move(settled)});
            return;
        }
    }
    // An id that is not open is already settled or unknown, so the callback runs right away on the
    // caller's thread.
    settled();
}

void VerificationQueue::expireWaiters()
{
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(m_lock);
        const auto now = std::chrono::steady_clock::now();
        due = takeWaiters([now](const Waiter& w) { return w.deadline <= now; });
    }
    for (auto& f : due)
        f();
}

void VerificationQueue::releaseWaiters()
{
    std::vector<std::function<void()>> all;
    {
        std::lock_guard lock(m_lock);
        all = takeWaiters([](const Waiter&) { return true; });
    }
    for (auto& f : all)
        f();
}

std::size_t VerificationQueue::length() const
{
    std::lock_guard lock(m_lock);
    // An upload counts from enqueue until done, including while a worker replays it.
    return m_queued + m_busy;
}

std::size_t VerificationQueue::queued() const
{
    std::lock_guard lock(m_lock);
    return m_queued;
}

std::size_t VerificationQueue::replaying() const
{
    std::lock_guard lock(m_lock);
    return m_busy;
}

bool VerificationQueue::waitUntilIdle(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, limit, [this] { return m_queued == 0 && m_busy == 0; });
}

bool VerificationQueue::take(std::int64_t& id)
{
    std::unique_lock lock(m_lock);
    // Wakes on a stop even when uploads are still queued, so those uploads stay pending.
    m_changed.wait(lock, [this] { return m_stopping || m_queued > 0; });
    if (m_stopping)
        return false;
    // One upload of the network whose turn it is; the network goes to the end of the turns.
    const std::string network = m_turns.front();
    m_turns.pop_front();
    const auto it = m_byNetwork.find(network);
    id = it->second.front();
    it->second.pop_front();
    if (it->second.empty())
        m_byNetwork.erase(it);
    else
        m_turns.push_back(network);
    --m_queued;
    // m_busy is lowered again by done or requeue.
    ++m_busy;
    return true;
}

void VerificationQueue::done(std::int64_t id)
{
    std::vector<std::function<void()>> settled;
    {
        std::lock_guard lock(m_lock);
        // done also runs for a replay cut short by a stop. This releases the places and the
        // waiters, but no verdict is written.
        --m_busy;
        if (const auto it = m_open.find(id); it != m_open.end()) {
            unreserve(it->second);
            m_open.erase(it);
        }
        settled = takeWaiters([id](const Waiter& w) { return w.id == id; });
        m_changed.notify_all();
    }
    for (auto& f : settled)
        f();
}

bool VerificationQueue::requeue(std::int64_t id)
{
    std::lock_guard lock(m_lock);
    if (m_stopping)
        return false;
    // The id stays in m_open, so its reservation and its waiters carry over to the next try.
    --m_busy;
    const auto it = m_open.find(id);
    enqueue(id, it == m_open.end() ? std::string() : it->second.network);
    return true;
}

void VerificationQueue::failed(std::int64_t id, const std::exception& e)
{
    // Counts every exception that reaches the worker, not only database errors.
    ++m_figures.failed;
    if (m_log)
        m_log(LogLevel::Error, std::string("Uppladdning ") + std::to_string(id) + " kunde inte prövas: " + e.what());
}

void VerificationQueue::work()
{
    // Store and verifier are made lazily per thread, so each worker has its own connection and
    // engine session.
    lowerThreadPriority();
    std::unique_ptr<AreaStore> store;
    std::unique_ptr<ReplayVerifier> verifier;
    std::int64_t id = 0;
    while (take(id)) {
        try {
            if (!store) {
                store = std::make_unique<AreaStore>(m_location, false);
                // The verifier's answers read from *store, so it is always reset before the store
                // is.
                verifier = std::make_unique<ReplayVerifier>(OwnAnswers(*store, m_currentYear), *m_bases, m_cancel);
            }
            // No pending record means the upload is already settled or gone: the worker only calls
            // done.
            if (const std::optional<PendingUpload> p = store->uploads().pending(id)) {
                const double cpu = threadCpuSeconds();
                const std::optional<int> position = store->positionOf(p->key.county, p->key.area);
                // An unknown area is still judged, with the reason as the failed replay's why.
                const ReplayedFit fit =
                    position ? verifier->fit(p->key, *position, p->values) : ReplayedFit{false, 0, 0, "Området finns inte."};
                m_figures.cpuMicroseconds += static_cast<std::int64_t>((threadCpuSeconds() - cpu) * 1e6);
                if (m_cancel) {
                    done(id); // a replay cut short by the stop is no verdict: the upload stays pending
                    return;
                }
                const Settlement j = Judge(p->values, fit);
                // An empty unique_lock holds nothing, so without a write lock the settle runs
                // unguarded.
                std::unique_lock<std::mutex> write;
                if (m_writeLock)
                    write = std::unique_lock(*m_writeLock);
                store->uploads().settle(*p, j);
                ++(j.verified ? m_figures.verified : m_figures.refused);
            }
        } catch (const DatabaseError& e) {
            // The connection is opened anew; an upload whose connection was lost (the database
            // restarted) is queued again, any other stays pending until the next start.
            verifier.reset();
            store.reset();
            // A requeued id skips done, because requeue already lowered m_busy and queued it
            // again.
            if (e.connectionLost() && requeue(id))
                continue;
            failed(id, e);
        } catch (const std::exception& e) {
            verifier.reset();
            store.reset();
            failed(id, e);
        }
        done(id);
    }
}

} // namespace ravik::server
