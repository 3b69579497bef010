/*
 * Hands uploads from serving threads to writer threads through one deque under m_lock. submit
 * appends a job and wakes a writer. stop closes the queue, wakes every writer and joins them.
 */
#include "uploads/UploadQueue.h"

#include <algorithm>
#include <utility>

namespace ravik::server {

UploadQueue::UploadQueue(Writer write) : m_write(std::move(write)) {}

UploadQueue::~UploadQueue()
{
    stop();
}

void UploadQueue::start(int threads)
{
    for (int i = 0; i < std::max(1, threads); ++i)
        m_writers.emplace_back([this] { write(); });
}

bool UploadQueue::submit(UploadJob job, const std::function<void()>& accepted)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closed)
        return false;
    // Runs before the push under the lock, so no writer can answer a job before `accepted` has
    // finished.
    accepted();
    m_jobs.push_back(std::move(job));
    m_ready.notify_one();
    return true;
}

void UploadQueue::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_closed = true;
    }
    m_ready.notify_all();
    for (std::thread& t : m_writers)
        t.join();
    m_writers.clear();
}

void UploadQueue::write()
{
    for (;;) {
        UploadJob job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_ready.wait(lock, [this] { return m_closed || !m_jobs.empty(); });
            // A writer returns only once the queue is closed and empty, so every queued job is
            // taken and answered.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Uploads still waiting when the server stops are not started any more.
        const bool stopping = [this] {
            std::lock_guard<std::mutex> lock(m_lock);
            return m_closed;
        }();
        // A job taken when the queue is already closed gets 503. m_write runs outside the lock, so
        // other jobs can be queued and taken meanwhile.
        job.answered(stopping ? ScriptReply{503, "Dataservern stängs; försök igen.\n"}
                              : m_write(job.params, job.clientAddress));
    }
}

} // namespace ravik::server
