/*
 * Connects the window's menu items and hooks to the likelihood estimate and keeps the state of its
 * one current run in the workspace. Each run gets a serial one above the last, and the view's
 * progress and finish callbacks carry that serial, so reports from a superseded or cancelled job
 * are dropped. A run starts only after the classic estimation finishes; the classic report can be
 * held until the run ends and is then shown with the likelihood's section. Choosing an estimate
 * source applies that estimate's settings and copies the trend into the area header.
 */
#include "app/estimation/LikelihoodHandlers.h"

#include "app/estimation/BaseEstimation.h"
#include "app/estimation/EstimationAdjusters.h"
#include "app/estimation/EstimationReport.h"
#include "app/estimation/EstimationView.h"
#include "app/estimation/LikelihoodJob.h"
#include "app/estimation/LikelihoodSidecar.h"
#include "app/estimation/LikelihoodView.h"
#include "app/state/Workspace.h"
#include "app/view/YearCharts.h"

namespace ravik {

namespace {

LikelihoodRun& runOf(Workspace& ws)
{
    return ws.likelihood.run;
}

// Stops the job on its way, if any, and starts a new run whose serial no earlier job has.
void newRun(LikelihoodRun& r)
{
    if (r.job)
        r.job->cancel();
    // The serial is read before the reset wipes it; the new run's serial, one higher, makes any
    // late callback of the cancelled job fail the serial check.
    const int serial = r.serial + 1;
    r = LikelihoodRun();
    r.serial = serial;
}

} // namespace

void WireLikelihood(Workspace& ws)
{
    ws.hooks.densityBand = [&ws] { return LikelihoodBand(ws); };
    ws.hooks.estimateNote = [&ws] { return LikelihoodNote(ws); };
    ws.hooks.takeEstimateNote = [&ws](const std::string& note) { return TakeLikelihoodNote(ws, note); };
    auto& actions = ws.view.hooks.menuActions;
    actions[static_cast<std::size_t>(MenuId::mnu_sannolikhet)] = [&ws] { mnu_sannolikhetClick(ws); };
    actions[static_cast<std::size_t>(MenuId::mnu_fortsattklassisk)] = [&ws] {
        ChooseEstimateSource(ws, EstimateSource::Classic);
    };
    actions[static_cast<std::size_t>(MenuId::mnu_fortsattsannolikhet)] = [&ws] {
        ChooseEstimateSource(ws, EstimateSource::Likelihood);
    };
}

void mnu_sannolikhetClick(Workspace& ws)
{
    // Turning the item off only cancels a running job; an estimate already stored stays.
    ws.likelihood.enabled = !ws.likelihood.enabled;
    if (!ws.likelihood.enabled)
        CancelLikelihood(ws);
}

void LikelihoodClassicStarts(Workspace& ws)
{
    newRun(runOf(ws));
    ws.likelihood.continueFrom = EstimateSource::Classic;
}

void StartLikelihoodAfterClassic(Workspace& ws)
{
    LikelihoodState& l = ws.likelihood;
    const auto runner = ws.view.hooks.runLikelihood;
    // When nothing can run, the earlier run and estimate are left as they were, since newRun comes
    // after this check.
    if (!l.enabled || !runner || !ws.model.AreaLoaded)
        return;
    LikelihoodRun& r = l.run;
    newRun(r);
    r.job = std::make_shared<LikelihoodJob>(ws, r.serial);
    r.owner = CurrentEstimateOwner(ws);
    // For example, a now() of 12500 gives 12.5.
    r.startSeconds = static_cast<double>(ws.timers.now()) / 1000;
    // The new estimate replaces the old one, which leaves the chart now.
    l.estimate.reset();
    l.continueFrom = EstimateSource::Classic;
    DrawDensityBand(ws, std::nullopt);
    runner(r.job);
}

void LikelihoodProgressUpdate(Workspace& ws, int serial, int done, int planned)
{
    LikelihoodRun& r = runOf(ws);
    // After LikelihoodFinished resets the job, late progress reports of the same serial are
    // dropped too.
    if (serial != r.serial || !r.job)
        return;
    r.done = done;
    r.planned = planned;
}

void LikelihoodFinished(Workspace& ws, int serial, const LikelihoodEstimate& estimate)
{
    LikelihoodState& l = ws.likelihood;
    LikelihoodRun& r = l.run;
    if (serial != r.serial || !r.job)
        return;
    r.job.reset();
    // A cancel asked for through CancelLikelihood counts even when the fit itself reports no
    // cancellation; a cancelled run stores nothing, so the estimate reset at its start stays
    // empty.
    const bool cancelled = r.cancelling || estimate.fit.cancelled;
    r.outcome = cancelled ? LikelihoodRun::Outcome::Cancelled : LikelihoodRun::Outcome::Finished;
    if (!cancelled) {
        l.estimate = std::make_shared<const LikelihoodEstimate>(estimate);
        l.owner = r.owner;
    }
    DrawDensityBand(ws, LikelihoodBand(ws));
    if (!r.reportWaiting)
        return;
    r.reportWaiting = false;
    // A moved-from string has an unspecified value, so the following clear() makes sure it is
    // empty.
    const std::string classic = std::move(r.classicReport);
    r.classicReport.clear();
    // The report is shown only while the workspace's current estimate owner is still the one
    // recorded when the run started.
    if (r.owner == CurrentEstimateOwner(ws))
        ShowEstimationReport(ws, classic + LikelihoodReportSection(ws));
    else if (!ws.calibrationRunning() && !ws.baseEstimationRunning())
        // Another area came meanwhile: the report of the one before says nothing about it, but
        // the panel that waited for it goes.
        ShowProgressPanel(ws, false);
}

void CancelLikelihood(Workspace& ws)
{
    LikelihoodRun& r = runOf(ws);
    if (!r.job)
        return;
    r.job->cancel();
    r.cancelling = true;
}

bool HoldReportForLikelihood(Workspace& ws, const std::string& classicText)
{
    LikelihoodRun& r = runOf(ws);
    if (!r.job)
        return false;
    r.reportWaiting = true;
    r.classicReport = classicText;
    return true;
}

bool EstimateChoiceAvailable(const Workspace& ws)
{
    return CurrentLikelihoodEstimate(ws) && !LikelihoodRunning(ws) && !ws.calibrationRunning()
           && !ws.baseEstimationRunning();
}

void ChooseEstimateSource(Workspace& ws, EstimateSource source)
{
    if (!EstimateChoiceAvailable(ws))
        return;
    ws.likelihood.continueFrom = source;
    // The dereference follows the availability check, which required a current estimate.
    if (source == EstimateSource::Likelihood)
        ApplyLikelihoodEstimate(ws, *CurrentLikelihoodEstimate(ws));
    else
        ContinueFromClassicEstimate(ws);
    // The area's trend follows the estimate chosen, as it follows the classic one at its end:
    // an area file saved now keeps it.
    ws.area.AreaHeader.AreaCapacityTrend = ws.calibration.CapacityTrend;
}

std::optional<LikelihoodEstimate> ChosenLikelihoodEstimate(const Workspace& ws)
{
    if (ws.likelihood.continueFrom != EstimateSource::Likelihood)
        return std::nullopt;
    if (const LikelihoodEstimate* e = CurrentLikelihoodEstimate(ws))
        return *e;
    return std::nullopt;
}

} // namespace ravik
