#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QTimer;

namespace ravik {
class LikelihoodJob;
class Workspace;
} // namespace ravik

namespace ravik::ui {

/// Runs the core's likelihood jobs on a thread of their own. Progress is read a few times a
/// second and the end comes back on the interface thread, each as a core call through the
/// window's dispatch, so the window never waits for the estimate. Destroying the runner stops
/// and joins the job on its way.
class LikelihoodRunner : public QObject
{
    Q_OBJECT
public:
    using Dispatch = std::function<void(const std::function<void()>&)>;
    LikelihoodRunner(ravik::Workspace& ws, Dispatch dispatch, QObject* parent = nullptr);
    ~LikelihoodRunner() override;

    /// Starts `job`; a job still on its way (the core has cancelled it) is joined first.
    void start(std::shared_ptr<ravik::LikelihoodJob> job);
    bool busy() const { return static_cast<bool>(m_job); }

private:
    void finished(const std::shared_ptr<ravik::LikelihoodJob>& job);
    void reportProgress();
    void join();

    ravik::Workspace& m_ws;
    Dispatch m_dispatch;
    std::shared_ptr<ravik::LikelihoodJob> m_job;
    std::thread m_worker;
    std::atomic<int> m_done{0};
    std::atomic<int> m_planned{0};
    int m_shownDone = -1;
    QTimer* m_progress = nullptr;
};

} // namespace ravik::ui
