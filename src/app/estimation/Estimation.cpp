#include "app/estimation/Estimation.h"

#include "app/estimation/BaseEstimation.h"
#include "app/estimation/CalibrationUploadHandler.h"
#include "app/estimation/EstimationView.h"
#include "app/estimation/ReplayFit.h"
#include "app/view/Guidance.h"
#include "app/view/InfoWindow.h"
#include "app/estimation/LikelihoodHandlers.h"
#include "app/estimation/LikelihoodView.h"
#include "app/model/ParameterControls.h"
#include "app/seasons/SeasonDriver.h"
#include "app/area/StartYear.h"
#include "app/session/WindowHandlers.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "hunt/HuntRules.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

const std::string Line = "\r\n";
constexpr int MortalityChangeLimit = 12;
constexpr int HistoryEndGuidance = 6;
// A replay whose winter population ends below this share of the last sound one is too close to
// extinction to start the next model run from.
constexpr double NearExtinctionShare = 0.01;

TStatistics* startRecord(Workspace& ws)
{
    const std::int64_t b = ws.area.StartYearIndex;
    std::vector<TStatistics>& Y = ws.area.AreaYears;
    return b >= 0 && b < static_cast<std::int64_t>(Y.size()) ? &Y[static_cast<std::size_t>(b)] : nullptr;
}

const TStatistics* startRecord(const Workspace& ws)
{
    return startRecord(const_cast<Workspace&>(ws));
}

void startReplayTimer(Workspace& ws)
{
    ws.timers.setEnabled(ws.timer6, true);
}

// The population of a sound replay, kept so that a replay that ends in or near extinction never
// becomes the start of the next model run (which would fail and reset the whole session).
} // namespace

void KeepSoundPopulation(Workspace& ws)
{
    if (ws.model.WinterTotal > 0) {
        ws.estimationRuntime.soundModel = ws.model;
        ws.estimationRuntime.haveSoundModel = true;
    }
}

namespace {

// Takes the age structure of `from`, scaled to the target winter density of the area as it is now.
void populationAtTarget(ModelState& m, const ModelState& from)
{
    const double target = m.TargetWinterDensity * m.HuntingAreaKha;
    const double k = from.WinterTotal > 0 && target > 0 ? target / from.WinterTotal : 1;
    for (int a = 0; a < AgeCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        m.WinterFemales[i] = k * from.WinterFemales[i];
        m.WinterMales[i] = k * from.WinterMales[i];
        m.SummerFemales[i] = k * from.SummerFemales[i];
        m.SummerMales[i] = k * from.SummerMales[i];
    }
    m.WinterTotal = k * from.WinterTotal;
    m.SummerTotal = k * from.SummerTotal;
    if (m.HuntingAreaKha > 0) {
        m.WinterDensity = m.WinterTotal / m.HuntingAreaKha;
        m.SummerDensity = m.SummerTotal / m.HuntingAreaKha;
    }
}

// The sound state's age structure at the target density: the state may come from before the
// area was chosen, and a population far below the target would be eaten by the area's predators
// before the run's controller could raise it.
void restoreSoundPopulation(Workspace& ws, bool always = false)
{
    EstimationRuntime& r = ws.estimationRuntime;
    ModelState& m = ws.model;
    if (r.asWritten || !r.haveSoundModel
        || (!always && m.WinterTotal > NearExtinctionShare * r.soundModel.WinterTotal))
        return;
    const ModelState& s = r.soundModel;
    populationAtTarget(m, s);
    m.CalvesPerCow = s.CalvesPerCow;
    m.Stocks = s.Stocks;
    m.FoodHistory = s.FoodHistory;
    m.FecundityFactor = s.FecundityFactor;
}

// The reset before a new replay, keeping the charts; during an estimation from a sound state.
void resetForReplay(Workspace& ws, ResetSender sender)
{
    if (EstimationRunning(ws) || ws.estimationRuntime.active)
        restoreSoundPopulation(ws);
    btn_rensaClick(ws, sender);
}

void showCapacityTrendLabel(Workspace& ws)
{
    ShowCapacityTrend(ws);
}

// The winter density and site quality indicators of the page "Område" (advanced mode) are hidden
// while an estimation moves them and come back when it ends.
void showIndicatorLabels(Workspace& ws, bool shown)
{
    for (LabelId id : {LabelId::Lwinterdensity, LabelId::LAlgbonitet})
        ws.view.labelState(id).visible = shown && ws.AdvancedMode;
}

void restoreBestSettings(Workspace& ws)
{
    const EstimationState& e = ws.calibration.estimation;
    ws.controls.set(ControlId::Trk_density, static_cast<int>(Round(e.BestDensityPosition)));
    ws.controls.set(ControlId::Trk_barkraftovrig, static_cast<int>(Round(e.BestCapacityPosition)));
    ws.calibration.CapacityTrend = e.BestCapacityTrend;
}

void finishEstimation(Workspace& ws)
{
    CalibrationState& c = ws.calibration;
    EstimationState& e = c.estimation;
    ws.timers.setEnabled(ws.estimationTimer, false);
    ws.estimationRuntime.lastReplay = true;
    e.DensitySpread = DensitySpreadOf(e);
    UploadCalibration(ws, e.BestFit, c.bestReplay);
    c.EstimationEnd = static_cast<double>(ws.timers.now()) / 1000;

    restoreBestSettings(ws);
    if (TStatistics* y = startRecord(ws)) {
        y->CC = static_cast<std::int32_t>(Round(e.BestCapacityPosition));
        y->StartDens = RoundReal(e.BestDensityPosition / 10);
        y->R2 = e.BestFit;
    }
    restoreSoundPopulation(ws);
    btn_rensaClick(ws, ResetSender::Spin_algbonitet);
    trk_ungskogChange(ws);
    startReplayTimer(ws);
    e.DensityStdDev = DensityHistoryStdDev(e);
    ws.timers.setEnabled(ws.estimationRuntime.reportTimer, true);
    StartLikelihoodAfterClassic(ws);
}

// After a shot-out replay: a larger start, by a tenth (at least one step of the control).
void raiseDensity(Workspace& ws)
{
    resetForReplay(ws, ResetSender::Spin_density);
    const int position = ws.controls[ControlId::Trk_density];
    ws.controls.set(ControlId::Trk_density, position + std::max(1, static_cast<int>(Round(position * 0.1))));
    ws.calibration.DensityAdjust -= 1;
    startReplayTimer(ws);
}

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
    if (const TStatistics* y = startRecord(ws)) {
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

std::string groupedThousands(double x, char decimalSeparator)
{
    std::string digits = I(std::llabs(Round(x)));
    const std::string group = decimalSeparator == ',' ? "\u00a0" : ",";
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), group);
    return (Round(x) < 0 ? "-" : "") + digits;
}

} // namespace

void PrepareEstimationReplay(Workspace& ws, const Workspace& saved)
{
    EstimationRuntime& r = ws.estimationRuntime;
    const EstimationRuntime& from = saved.estimationRuntime;
    r.asWritten = false;
    r.active = true;
    r.lastReplay = false;
    r.haveSoundModel = from.haveSoundModel || saved.model.WinterTotal > 0;
    r.soundModel = from.haveSoundModel ? from.soundModel : saved.model;
    ws.calibration.ShotOutReplay = false;
    restoreSoundPopulation(ws, true);
}

bool EstimationRunning(const Workspace& ws)
{
    return ws.calibrationRunning();
}

bool EstimationChainBusy(const Workspace& ws)
{
    const EstimationRuntime& r = ws.estimationRuntime;
    for (TimerService::Id id : {ws.runTimer, ws.recoveryTimer, ws.timer6, ws.estimationStartTimer, ws.estimationTimer,
                                r.baseTimer, r.sweepTimer, r.reportTimer})
        if (id >= 0 && ws.timers.enabled(id))
            return true;
    return false;
}

void ScalePopulationToTarget(Workspace& ws)
{
    if (ws.estimationRuntime.asWritten || !(ws.model.WinterTotal > 0))
        return;
    const ModelState before = ws.model;
    populationAtTarget(ws.model, before);
}

bool CalibrationTakesFailedRun(Workspace& ws)
{
    EstimationRuntime& r = ws.estimationRuntime;
    const bool estimation = EstimationRunning(ws) || r.active;
    if (r.asWritten || (!estimation && !BaseEstimationRunning(ws)))
        return false;
    ws.timers.setEnabled(ws.runTimer, false);
    restoreSoundPopulation(ws, true);
    if (estimation)
        ws.calibration.ShotOutReplay = true;
    return true;
}

void EndOfEstimationReplay(Workspace& ws)
{
    // The replay with the settings kept by the finish or by "Avbryt" is the estimation's last.
    EstimationRuntime& r = ws.estimationRuntime;
    if (r.lastReplay && !EstimationRunning(ws)) {
        r.active = false;
        r.lastReplay = false;
    }
}

bool EstimationTakesShotOutReplay(Workspace& ws)
{
    const EstimationRuntime& r = ws.estimationRuntime;
    if (!(EstimationRunning(ws) || r.active) || r.asWritten)
        return false;
    ws.calibration.ShotOutReplay = true;
    EndOfEstimationReplay(ws);
    return true;
}

void btn_nykalibClick(Workspace& ws)
{
    CalibrationState& c = ws.calibration;
    EstimationState& e = c.estimation;
    c.EstimationStart = static_cast<double>(ws.timers.now()) / 1000;
    LikelihoodClassicStarts(ws);
    ws.estimationRuntime.active = true;
    ws.estimationRuntime.lastReplay = false;
    for (MenuId id : {MenuId::mnu_reproduktion, MenuId::mnu_tathet})
        if (!ws.view.menuItem(id).checked)
            MenuClick(ws, id);

    e.MaxStable = 0;
    e.FitAverage = 0;
    e.BestFit = 0;
    e.StableCount = 0;
    e.AlternateStep = true;
    e.Evaluations = 0;
    e.EvaluationsSinceBest = 0;
    e.EvaluationCap = ws.estimationRuntime.asWritten ? 0 : 4 * e.IterationLimit;
    // Until a replay fits, the best settings are those the estimation starts from.
    e.BestDensityPosition = ws.controls[ControlId::Trk_density];
    e.BestCapacityPosition = ws.controls[ControlId::Trk_barkraftovrig];
    e.BestCapacityTrend = c.CapacityTrend;
    c.BestUploadedFit = 0;
    c.ShotOutReplay = false;
    if (!ws.model.HuntMode)
        KeepSoundPopulation(ws);

    if (CurrentMortalitySignature(ws) - ws.area.MortalitySignature > MortalityChangeLimit || ws.model.Rov.Changed) {
        btn_rensaClick(ws);
        ws.area.EstimateAfterBase = true;
        KalibClick(ws);
    }
    ws.model.Rov.Changed = false;
    if (!ws.model.HuntMode && !ws.area.EstimateAfterBase)
        SpeedButton1Click(ws);

    ShowProgressPanel(ws, true);
    showIndicatorLabels(ws, false);
    ws.host.setBusy(true);
    ws.view.chart(ChartId::Chart10).enabled = false;
    ws.timers.setEnabled(ws.estimationTimer, true);
}

void EstimationTick(Workspace& ws)
{
    CalibrationState& c = ws.calibration;
    if (ws.timers.enabled(ws.runTimer) && !ws.model.HuntMode)
        return;
    if (BaseEstimationRunning(ws))
        return;
    if (!c.ShotOutReplay && !(ws.model.HuntMode && replayAtLastYear(ws)))
        return;
    ws.timers.setEnabled(ws.runTimer, false);

    const ReplayEvaluation r = evaluation(ws);
    const EstimationDecision d = EvaluateReplay(c.estimation, r, ws.area.StoredCalibrationApplied);
    c.ShotOutReplay = false;
    if (d.newBest) {
        c.bestReplay = CurrentReplaySettings(ws);
        showCapacityTrendLabel(ws);
    }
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

void Spin_densityClick(Workspace& ws, int direction)
{
    if (ws.model.HuntMode)
        resetForReplay(ws, ResetSender::Spin_density);
    const int position = ws.controls[ControlId::Trk_density];
    if (direction > 0) {
        if (position != 0)
            ws.controls.set(ControlId::Trk_density, position - 1);
        ws.calibration.DensityAdjust += 1;
    } else {
        ws.controls.set(ControlId::Trk_density, position + 1);
        ws.calibration.DensityAdjust -= 1;
    }
    startReplayTimer(ws);
}

void Spin_algbonitetClick(Workspace& ws, int direction)
{
    CalibrationState& c = ws.calibration;
    if (ws.model.HuntMode)
        resetForReplay(ws, ResetSender::Spin_algbonitet);
    const int step = direction > 0 ? 1 : -1;
    c.SiteQualityPercent += step;
    const TStatistics* start = startRecord(ws);
    const std::int64_t last = std::int64_t{ws.area.StartYearIndex} + ws.hunt.SeasonIndex;
    if (ws.model.AreaLoaded && ws.controls[ControlId::chk_stats] != 0 && start && start->CC > 0
        && ws.controls[ControlId::chk_simbonitet] != 0 && last >= 0
        && last < static_cast<std::int64_t>(ws.area.AreaYears.size())) {
        const double cc = ws.area.AreaYears[static_cast<std::size_t>(last)].CC;
        ws.controls.set(ControlId::Trk_barkraftovrig,
                        static_cast<int>(Round(cc * (cc / start->CC) * c.SiteQualityPercent / 100)));
    } else {
        ws.model.AreaCarryingCapacity += step;
        ws.controls.set(ControlId::Trk_barkraftovrig, ws.controls[ControlId::Trk_barkraftovrig] + step);
    }
    trk_ungskogChange(ws);
    startReplayTimer(ws);
}

void UD_LutningClick(Workspace& ws)
{
    if (ws.model.HuntMode)
        btn_rensaClick(ws);
    trk_ungskogChange(ws);
    startReplayTimer(ws);
}

void Stopiterations(Workspace& ws)
{
    ws.timers.setEnabled(ws.estimationTimer, false);
    ws.estimationRuntime.lastReplay = true;
    // A base estimation started for this estimation does not start it again.
    ws.area.EstimateAfterBase = false;
    ws.view.chart(ChartId::Chart10).enabled = true;
    ws.view.widget(WidgetId::PanelOmrade).enabled = true;
    restoreBestSettings(ws);
    ws.host.setBusy(false);
    restoreSoundPopulation(ws);
    btn_rensaClick(ws, ResetSender::Spin_algbonitet);
    trk_ungskogChange(ws);
    ws.area.AreaHeader.AreaCapacityTrend = ws.calibration.CapacityTrend;
    ShowProgressPanel(ws, false);
    showIndicatorLabels(ws, true);
    ws.view.widget(WidgetId::PanelDodlighet).enabled = true;
    startReplayTimer(ws);
}

std::string EstimationReportText(const Workspace& ws)
{
    const ModelState& m = ws.model;
    const CalibrationState& c = ws.calibration;
    const char sep = ws.view.decimalSeparator;
    const std::string spread = F6(c.estimation.DensitySpread, 1, sep);
    std::string t = "Älgstammen har beräknats till:" + Line + Line;
    t += "Före jakt: " + groupedThousands(m.SummerTotal, sep) + " st. Täthet: " + F6(m.SummerDensity, 1, sep) + " +- "
         + spread + " per 1000 hektar" + Line + Line;
    t += "Efter jakt: " + groupedThousands(m.WinterTotal, sep) + " st. Täthet: " + F6(m.WinterDensity, 1, sep) + " +- "
         + spread + " per 1000 hektar" + Line + Line;
    if (c.fit.ObsFit < 0.6)
        t += "Passning mellan Älgobs per mantimma och älgtäthet är bristfällig" + Line + Line;
    if (c.fit.ReprodFit < 0.6)
        t += "Passning mellan reproduktion enligt älgobs och simulerad reproduktion är bristfällig" + Line + Line;
    if (c.fit.SexratioFit < 0.75 || std::abs(c.fit.SexAVG) > 0.2)
        t += "Passning mellan tjurandel enligt älgobs och simulerad tjurandel är bristfällig. Justera dödlighet för tjur "
             "och hondjur för en bättre passning. Detta kommer att påverka vinterstammens numerär."
             + Line + Line;
    t += "Kontrollera annan dödlighet vilken har inverkan på resultatet.";
    return t;
}

void EstimationReport(Workspace& ws)
{
    ws.timers.setEnabled(ws.estimationRuntime.reportTimer, false);
    ws.area.MortalitySignature = CurrentMortalitySignature(ws);
    ws.area.AreaHeader.AreaCapacityTrend = ws.calibration.CapacityTrend;
    // The text is the model's as it is now, also when the report waits for the likelihood.
    const std::string text = EstimationReportText(ws);
    if (HoldReportForLikelihood(ws, text))
        return;
    ShowEstimationReport(ws, text + LikelihoodReportSection(ws));
}

void ShowEstimationReport(Workspace& ws, const std::string& text)
{
    ShowProgressPanel(ws, false);
    ws.host.setBusy(false);
    showIndicatorLabels(ws, true);
    Visainfo(ws, text, "OK", 0);
    ShowGuidance(ws, HistoryEndGuidance);
    ws.view.chart(ChartId::Chart10).enabled = true;
}

void ContinueFromClassicEstimate(Workspace& ws)
{
    restoreBestSettings(ws);
    btn_rensaClick(ws, ResetSender::Spin_algbonitet);
    trk_ungskogChange(ws);
    startReplayTimer(ws);
}

void WireCalibration(Workspace& ws)
{
    WireBaseEstimation(ws);
    ws.estimationTimer = ws.timers.add("estimation", 50, false, [&ws] { EstimationTick(ws); });
    ws.estimationRuntime.reportTimer = ws.timers.add("estimation report", 1000, true, [&ws] { EstimationReport(ws); });
    WindowHooks& hooks = ws.view.hooks;
    hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_nykalib)] = [&ws] { btn_nykalibClick(ws); };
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
