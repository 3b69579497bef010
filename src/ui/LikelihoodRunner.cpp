#include "ui/LikelihoodRunner.h"

#include "app/estimation/LikelihoodHandlers.h"
#include "app/estimation/LikelihoodJob.h"
#include "app/state/Workspace.h"

#include <QTimer>

namespace ravik::ui {

namespace {

// How often the panel's count of evaluations follows the job.
constexpr int ProgressMs = 200;

} // namespace

LikelihoodRunner::LikelihoodRunner(ravik::Workspace& ws, Dispatch dispatch, QObject* parent)
    : QObject(parent), m_ws(ws), m_dispatch(std::move(dispatch)), m_progress(new QTimer(this))
{
    m_progress->setInterval(ProgressMs);
    connect(m_progress, &QTimer::timeout, this, &LikelihoodRunner::reportProgress);
}

LikelihoodRunner::~LikelihoodRunner()
{
    if (m_job)
        m_job->cancel();
    join();
}

void LikelihoodRunner::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

void LikelihoodRunner::start(std::shared_ptr<ravik::LikelihoodJob> job)
{
    if (m_job)
        m_job->cancel();
    join();
    m_job = std::move(job);
    m_done = 0;
    m_planned = 0;
    m_shownDone = -1;
    // The destructor cancels and joins the thread, and Qt drops the calls still queued for a
    // runner that is gone, so the thread may hand `this` to the interface thread.
    m_worker = std::thread([this, job = m_job] {
        const ravik::LikelihoodEstimate estimate = job->run([this](int done, int planned) {
            m_done = done;
            m_planned = planned;
        });
        QMetaObject::invokeMethod(
            this,
            [this, job, estimate] {
                finished(job);
                const int serial = job->serial();
                m_dispatch([this, serial, &estimate] { ravik::LikelihoodFinished(m_ws, serial, estimate); });
            },
            Qt::QueuedConnection);
    });
    m_progress->start();
}

void LikelihoodRunner::finished(const std::shared_ptr<ravik::LikelihoodJob>& job)
{
    // A later job may have started meanwhile; only the current one's thread is joined here.
    if (job != m_job)
        return;
    join();
    m_job.reset();
    m_progress->stop();
}

void LikelihoodRunner::reportProgress()
{
    if (!m_job)
        return;
    const int done = m_done.load();
    const int planned = m_planned.load();
    if (done == m_shownDone)
        return;
    m_shownDone = done;
    const int serial = m_job->serial();
    m_dispatch([this, serial, done, planned] { ravik::LikelihoodProgressUpdate(m_ws, serial, done, planned); });
}

} // namespace ravik::ui
