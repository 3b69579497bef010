#pragma once

#include "scripts/Scripts.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ravik::server {

/// An upload waiting for a writer: its query, the client's address for the limits, and where
/// its answer goes (the front end resumes the connection that waits for it there).
struct UploadJob
{
    QueryParams params;
    std::string clientAddress;
    std::function<void(const ScriptReply&)> answered;
};

/// Uploads wait for a committed transaction (an fsync): they are written by threads of their own
/// so that the serving threads never wait for the disk. Every queued job is answered exactly
/// once: written, or refused with 503 when the queue stopped before a writer took it.
class UploadQueue
{
public:
    /// Writes one upload and gives its answer.
    using Writer = std::function<ScriptReply(const QueryParams& params, const std::string& clientAddress)>;

    explicit UploadQueue(Writer write);
    ~UploadQueue();
    UploadQueue(const UploadQueue&) = delete;
    UploadQueue& operator=(const UploadQueue&) = delete;

    /// Starts `threads` writers (at least one).
    void start(int threads);
    /// Queues `job`; false, leaving it unanswered, once the queue is stopping. `accepted` runs
    /// first, under the queue's lock, so that what it does (suspending the connection) is done
    /// before any writer can answer the job.
    bool submit(UploadJob job, const std::function<void()>& accepted);
    /// Answers every queued job (those not yet begun with 503) and joins the writers.
    void stop();

private:
    void write();

    Writer m_write;
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<UploadJob> m_jobs;
    bool m_closed = false;
    std::vector<std::thread> m_writers;
};

} // namespace ravik::server
