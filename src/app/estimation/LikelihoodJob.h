#pragma once

#include <atomic>

#include "app/estimation/LikelihoodEstimation.h"
#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"

namespace ravik {

class Workspace;

/// One run of Ravik's likelihood estimate, made on the interface thread and run on another.
/// The workspace is copied when the job is made; `run` reads only the copy, so the session goes
/// on meanwhile. The view owns the thread; the core hands it the job and takes back the result.
class LikelihoodJob
{
public:
    LikelihoodJob(const Workspace& from, int serial);
    LikelihoodJob(const LikelihoodJob&) = delete;
    LikelihoodJob& operator=(const LikelihoodJob&) = delete;

    int serial() const { return m_serial; }
    /// Runs the estimate on the calling thread and blocks until it is done or cancelled.
    /// `progress` is called from the estimator's worker threads.
    LikelihoodEstimate run(const LikelihoodProgress& progress);
    /// Asks a running estimate to stop soon; from any thread.
    void cancel() { m_cancel.store(true); }
    bool cancelled() const { return m_cancel.load(); }

private:
    ScriptedHost m_host;
    SystemClock m_clock;
    Workspace m_ws;
    bool m_ok;
    std::atomic<bool> m_cancel{false};
    int m_serial;
};

} // namespace ravik
