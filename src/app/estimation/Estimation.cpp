/*
 * Runs the estimation loop. btn_nykalibClick resets the estimation state, takes the starting
 * settings as the best so far, may start a base estimation first, and enables the 50 ms estimation
 * timer. Each EstimationTick waits until a replay has ended and snapshots its fit into a
 * ReplayEvaluation. EvaluateReplay then picks a nudge, and the shared adjusters apply it, most of
 * them restarting the replay. The Finish nudge uploads and stores the best settings and enables
 * the report timer, while Stopiterations only puts them back. WireCalibration connects these
 * handlers to the timers, hooks and buttons.
 */
#include "app/estimation/Estimation.h"

#include "app/area/StartYear.h"
#include "app/estimation/BaseEstimation.h"
#include "app/estimation/CalibrationUploadHandler.h"
#include "app/estimation/EstimationView.h"
#include "app/estimation/LikelihoodHandlers.h"
#include "app/estimation/LikelihoodView.h"
#include "app/estimation/ReplayFit.h"
#include "app/model/ParameterControls.h"
#include "app/model/SoundPopulation.h"
#include "app/seasons/SeasonDriver.h"
#include "app/state/Workspace.h"
#include "app/view/Guidance.h"
#include "app/view/InfoWindow.h"
#include "app/view/WindowModes.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "hunt/HuntRules.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// A rise of the mortality signature above this limit makes the estimation start with a base
// estimation: with a stored signature of 40, a current one of 53 (difference 13) triggers it and
// 52 does not.
constexpr int MortalityChangeLimit = 12;

void showCapacityTrendLabel(Workspace& ws)
{
    ShowCapacityTrend(ws);
}

// The upload goes first with BestFit and bestReplay, while the controls still hold the last
// replay. The start record is written after the upload, so its R2 ends as BestFit whatever the
// upload put there.
void finishEstimation(Workspace& ws)
{
    CalibrationState& c = ws.calibration;
    EstimationState& e = c.estimation;
    ws.timers.setEnabled(ws.estimationTimer, false);
    ws.estimationRuntime.lastReplay = true;
    e.DensitySpread = DensitySpreadOf(e);
    UploadCalibration(ws, e.BestFit, c.bestReplay);
    // Stored on the same scale as EstimationStart.
    c.EstimationEnd = static_cast<double>(ws.timers.now()) / 1000;

    RestoreBestSettings(ws);
    if (TStatistics* y = ws.area.startRecord()) {
        y->CC = static_cast<std::int32_t>(Round(e.BestCapacityPosition));
        // The start density is the control position divided by 10: a best position of 85 stores
        // 8.5 before RoundReal.
        y->StartDens = RoundReal(e.BestDensityPosition / 10);
        y->R2 = e.BestFit;
        // The rest of the calibration as the server keeps it for the start year (trend and
        // spread), so that choosing this start year again, or reopening a saved area, replays
        // with the estimate's trend rather than one stored before.
        y->CCSlope = e.BestCapacityTrend;
        y->Error = e.DensitySpread;
    }
    // The sound population comes back before the reset, so the restarted replay begins from it and
    // not from where the last nudged replay ended.
    RestoreSoundPopulation(ws);
    btn_rensaClick(ws, ResetSender::Spin_algbonitet);
    trk_ungskogChange(ws);
    StartReplayTimer(ws);
    e.DensityStdDev = DensityHistoryStdDev(e);
    // EstimationReport switches this timer off when it fires, so each finished estimation gets one
    // report.
    ws.timers.setEnabled(ws.estimationRuntime.reportTimer, true);
    StartLikelihoodAfterClassic(ws);
}

// After a shot-out replay: a larger start, by a tenth (at least one step of the control).
void raiseDensity(Workspace& ws)
{
    ResetForReplay(ws, ResetSender::Spin_density);
    const int position = ws.controls[ControlId::Trk_density];
    // The step is a tenth of the position, rounded, and never less than one: position 73 goes to
    // 80, and position 4 goes to 5.
    ws.controls.set(ControlId::Trk_density, position + std::max(1, static_cast<int>(Round(position * 0.1))));
    // DensityAdjust falls by one, as for a down click, whatever the size of the step.
    ws.calibration.DensityAdjust -= 1;
    StartReplayTimer(ws);
}

// storedR2 and storedError keep their defaults when the area has no start record. The shot-out
// flag is read here, before EstimationTick clears it.
ReplayEvaluation evaluation(const Workspace& ws)
{
    const CalibrationState& c = ws.calibration;
    ReplayEvaluation r;
    r.Modelfit = c.Modelfit;
    r.ReprodAVG = c.fit.ReprodAVG;
    r.SlopeDiff = c.fit.SlopeDiff;
    r.ReprodDiff = c.fit.ReprodDiff;
    r.WinterDensity = ws.model.WinterDensity;
    r.densityPosition = ws.controls[ControlId::Trk_density];
    r.capacityPosition = ws.controls[ControlId::Trk_barkraftovrig];
    r.capacityTrend = c.CapacityTrend;
    if (const TStatistics* y = ws.area.startRecord()) {
        r.storedR2 = y->R2;
        r.storedError = y->Error;
    }
    r.shotOut = c.ShotOutReplay;
    return r;
}

bool replayAtLastYear(const Workspace& ws)
{
    return seasonRecordIndex(ws.area.StartYearIndex, ws.hunt.SeasonIndex) == ws.area.AreaHeader.YearsWithHarvest;
}

} // namespace

bool EstimationRunning(const Workspace& ws)
{
    return ws.calibrationRunning();
}

bool EstimationChainBusy(const Workspace& ws)
{
    const EstimationRuntime& r = ws.estimationRuntime;
    // A negative id marks a timer that was never added and is skipped. Any one enabled timer makes
    // the chain busy.
    for (TimerService::Id id : {ws.runTimer, ws.recoveryTimer, ws.replayTimer, ws.estimationStartTimer, ws.estimationTimer,
                                r.baseTimer, r.sweepTimer, r.reportTimer})
        if (id >= 0 && ws.timers.enabled(id))
            return true;
    return false;
}

void btn_nykalibClick(Workspace& ws)
{
    CalibrationState& c = ws.calibration;
    EstimationState& e = c.estimation;
    // startedAtMs, taken from the clock, is what the progress panel measures the elapsed time
    // from.
    c.EstimationStart = static_cast<double>(ws.timers.now()) / 1000;
    ws.estimationRuntime.startedAtMs = ws.clock.milliseconds();
    LikelihoodClassicStarts(ws);
    ws.estimationRuntime.active = true;
    ws.estimationRuntime.lastReplay = false;
    for (MenuId id : {MenuId::mnu_reproduktion, MenuId::mnu_tathet})
        CheckMenuView(ws, id);

    e.MaxStable = 0;
    e.FitAverage = 0;
    e.BestFit = 0;
    e.StableCount = 0;
    e.AlternateStep = true;
    e.Evaluations = 0;
    e.EvaluationsSinceBest = 0;
    // With asWritten the cap is 0. Otherwise it is four times the iteration limit, e.g. 120 for a
    // limit of 30.
    e.EvaluationCap = ws.estimationRuntime.asWritten ? 0 : 4 * e.IterationLimit;
    // Until a replay fits, the best settings are those the estimation starts from.
    e.BestDensityPosition = ws.controls[ControlId::Trk_density];
    e.BestCapacityPosition = ws.controls[ControlId::Trk_barkraftovrig];
    e.BestCapacityTrend = c.CapacityTrend;
    c.BestUploadedFit = 0;
    c.ShotOutReplay = false;
    // The population kept here is what ResetForReplay and the finish restore. In hunt mode none is
    // kept.
    if (!ws.model.HuntMode)
        KeepSoundPopulation(ws);

    // A changed predation setting also forces the base estimation. Setting EstimateAfterBase then
    // keeps SpeedButton1Click from running below.
    if (CurrentMortalitySignature(ws) - ws.area.MortalitySignature > MortalityChangeLimit || ws.model.Rov.Changed) {
        btn_rensaClick(ws);
        ws.area.EstimateAfterBase = true;
        KalibClick(ws);
    }
    // Cleared whether or not it triggered, so only a change made after this start counts next
    // time.
    ws.model.Rov.Changed = false;
    if (!ws.model.HuntMode && !ws.area.EstimateAfterBase)
        SpeedButton1Click(ws);

    ShowProgressPanel(ws, true);
    ShowIndicatorLabels(ws, false);
    ws.host.setBusy(true);
    ws.view.chart(ChartId::Chart10).enabled = false;
    // Enabled last, after every reset above, so the first tick sees the fresh state.
    ws.timers.setEnabled(ws.estimationTimer, true);
}

void EstimationTick(Workspace& ws)
{
    CalibrationState& c = ws.calibration;
    // While the run timer is on outside hunt mode, the replay is still running and the tick waits.
    // The tick also waits through a base estimation.
    if (ws.timers.enabled(ws.runTimer) && !ws.model.HuntMode)
        return;
    if (BaseEstimationRunning(ws))
        return;
    // A replay counts as ended when it was shot out, or in hunt mode once the season has reached
    // the last year with harvest.
    if (!c.ShotOutReplay && !(ws.model.HuntMode && replayAtLastYear(ws)))
        return;
    ws.timers.setEnabled(ws.runTimer, false);

    const ReplayEvaluation r = evaluation(ws);
    const EstimationDecision d = EvaluateReplay(c.estimation, r, ws.area.StoredCalibrationApplied);
    // Cleared after the snapshot took it, so the next replay starts unmarked.
    c.ShotOutReplay = false;
    if (d.newBest) {
        // Taken before the nudge below changes the controls, so bestReplay holds the settings of
        // the replay that scored best.
        c.bestReplay = CurrentReplaySettings(ws);
        showCapacityTrendLabel(ws);
    }
    // A CapacityTrend nudge only sets the trend and restarts nothing here. None restarts nothing
    // either. The other nudges go through handlers that end by enabling the replay timer.
    switch (d.nudge) {
    case EstimationNudge::DensitySpinUp:
        Spin_densityClick(ws, +1);
        break;
    case EstimationNudge::DensitySpinDown:
        Spin_densityClick(ws, -1);
        break;
    case EstimationNudge::CapacityTrend:
        c.CapacityTrend = d.capacityTrend;
        break;
    case EstimationNudge::None:
        break;
    case EstimationNudge::SiteQualityUp:
        Spin_algbonitetClick(ws, +1);
        break;
    case EstimationNudge::SiteQualityDown:
        Spin_algbonitetClick(ws, -1);
        break;
    case EstimationNudge::RaiseDensity:
        raiseDensity(ws);
        break;
    case EstimationNudge::Finish:
        finishEstimation(ws);
        break;
    }
}

// Unlike finishEstimation, it uploads nothing, writes no start record and enables no report. It
// puts the best settings back and restarts the replay.
void Stopiterations(Workspace& ws)
{
    ws.timers.setEnabled(ws.estimationTimer, false);
    ws.estimationRuntime.lastReplay = true;
    // A base estimation started for this estimation does not start it again.
    ws.area.EstimateAfterBase = false;
    ws.view.chart(ChartId::Chart10).enabled = true;
    ws.view.widget(WidgetId::PanelOmrade).enabled = true;
    RestoreBestSettings(ws);
    ws.host.setBusy(false);
    RestoreSoundPopulation(ws);
    btn_rensaClick(ws, ResetSender::Spin_algbonitet);
    trk_ungskogChange(ws);
    ws.area.AreaHeader.AreaCapacityTrend = ws.calibration.CapacityTrend;
    ShowProgressPanel(ws, false);
    ShowIndicatorLabels(ws, true);
    ws.view.widget(WidgetId::PanelDodlighet).enabled = true;
    StartReplayTimer(ws);
}

void EstimationReport(Workspace& ws)
{
    // Switched off first, so the report is shown once.
    ws.timers.setEnabled(ws.estimationRuntime.reportTimer, false);
    // Storing the current signature makes the next estimation's mortality check compare with the
    // settings of this one.
    ws.area.MortalitySignature = CurrentMortalitySignature(ws);
    ws.area.AreaHeader.AreaCapacityTrend = ws.calibration.CapacityTrend;
    // The text is the model's as it is now, also when the report waits for the likelihood.
    const std::string text = EstimationReportText(ws);
    if (HoldReportForLikelihood(ws, text))
        return;
    ShowEstimationReport(ws, text + LikelihoodReportSection(ws));
}

void WireCalibration(Workspace& ws)
{
    WireBaseEstimation(ws);
    // The handlers hold ws by reference, so the Workspace must outlive these timers and hooks.
    ws.estimationTimer = ws.timers.add("estimation", 50, false, [&ws] { EstimationTick(ws); });
    ws.estimationRuntime.reportTimer = ws.timers.add("estimation report", 1000, true, [&ws] { EstimationReport(ws); });
    ws.hooks.afterSeason = [&ws] { FitAfterSeason(ws); };
    ws.hooks.startEstimation = [&ws] { btn_nykalibClick(ws); };
    ws.view.hooks.menuActions[static_cast<std::size_t>(MenuId::mnu_visaskattning)] = [&ws] {
        VisaSenasteSkattningClick(ws);
    };
    ws.hooks.cancelEstimation = [&ws] {
        if (LikelihoodPanelShown(ws))
            CancelLikelihood(ws);
        else
            Stopiterations(ws);
    };
    WindowHooks& hooks = ws.view.hooks;
    hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_nykalib)] = [&ws] { btn_nykalibClick(ws); };
    // The upload key sends a fit of 0.
    hooks.uploadCalibration = [&ws] { UploadCalibration(ws, 0); };
    ws.controls.setHandler(ControlId::UD_Lutning, [&ws](int) { UD_LutningClick(ws); });
    // The calibration adjusters share the spin-button entry with the season targets.
    const std::function<void(WidgetId, int)> targets = hooks.spinButtons;
    hooks.spinButtons = [&ws, targets](WidgetId button, int step) {
        if (button == WidgetId::Spin_density)
            Spin_densityClick(ws, step);
        else if (button == WidgetId::Spin_algbonitet)
            Spin_algbonitetClick(ws, step);
        else if (targets)
            targets(button, step);
    };
}

} // namespace ravik
