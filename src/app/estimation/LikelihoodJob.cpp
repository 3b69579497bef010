#include "app/estimation/LikelihoodJob.h"
#include "app/state/Workspace.h"

namespace ravik {

LikelihoodJob::LikelihoodJob(const Workspace& from, int serial)
    : m_ws(m_host, m_clock, from.seedValue), m_ok(m_ws.copyStateFrom(from)), m_serial(serial)
{
}

LikelihoodEstimate LikelihoodJob::run(const LikelihoodProgress& progress)
{
    if (!m_ok || cancelled())
        return {};
    LikelihoodEstimateSettings settings;
    // The likelihood's own replay: no random number, a few hundredths of a second for an area.
    settings.replay = LikelihoodReplay::Deterministic;
    settings.cancel = &m_cancel;
    settings.progress = progress;
    // The surveys of the table "Inventeringar"; without any the estimate is the one of before.
    settings.surveys = TableSurveys(m_ws.surveys);
    return EstimateByLikelihood(m_ws, settings);
}

} // namespace ravik
