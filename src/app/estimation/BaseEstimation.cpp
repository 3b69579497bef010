/*
 * Runs the base estimation as a timer loop. Each 20 ms tick asks BaseEstimationStep how far to
 * move the density and capacity controls. The loop stops when the step reports done or after the
 * iteration limit. At the end it reports the winter density, hands over to the estimation when
 * EstimateAfterBase is set, or fires the one-shot sweep timer during the start-year sweep. The
 * sweep stores each start year's result and selects the entry before it, and Combo_StartyearChange
 * starts the next base estimation. At the first entry the capacity trend is fitted over the years.
 */
#include "app/estimation/BaseEstimation.h"

#include "app/area/StartYear.h"
#include "app/model/SoundPopulation.h"
#include "app/seasons/SeasonDriver.h"
#include "app/state/Workspace.h"
#include "app/view/InfoWindow.h"
#include "calibration/BaseEstimationStep.h"
#include "calibration/FitStatistics.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <algorithm>
#include <exception>

namespace ravik {

namespace {

// The base estimation started for an estimation hands over to it: the estimation starts as
// "Skatta älgstam" starts it, also where the button itself is taken away.
void startEstimation(Workspace& ws)
{
    if (ws.hooks.startEstimation) {
        // Called through a copy so the function survives a change of the hook during the call;
        // with no hook set, nothing happens.
        const auto start = ws.hooks.startEstimation;
        start();
    }
}

const std::string Line = "\r\n";
// Index of the info flag that allows the sweep's closing message; it is also passed to Visainfo.
constexpr int SweepGuidance = 4;
constexpr double MaxSweepTrend = 10;

std::string oneDecimal(const Workspace& ws, double x)
{
    return F4(x, 1, ws.view.decimalSeparator);
}

std::string selectedStartYear(const Workspace& ws)
{
    const int i = ws.controls[ControlId::Combo_Startyear];
    return i >= 0 && static_cast<std::size_t>(i) < ws.area.StartYears.size() ? ws.area.StartYears[static_cast<std::size_t>(i)]
                                                                              : std::string();
}

void storeSweepResult(Workspace& ws)
{
    if (TStatistics* y = ws.area.startRecord()) {
        y->CC = ws.controls[ControlId::Trk_barkraftovrig];
        // The density control counts tenths, so 43 is stored as 4.3.
        y->Ravikdens = ws.controls[ControlId::Trk_density] / 10.0;
    }
}

void stopBaseEstimation(Workspace& ws)
{
    ws.timers.setEnabled(ws.estimationRuntime.baseTimer, false);
    ws.host.setBusy(false);
    ws.estimationRuntime.baseProgress.clear();
}

void baseEstimationDone(Workspace& ws)
{
    stopBaseEstimation(ws);
    ws.area.MortalitySignature = CurrentMortalitySignature(ws);
    ws.model.ParametersChanged = false;
    // No message during the sweep; the sweep timer moves on to the next start year.
    if (ws.area.TrimmingMode) {
        ws.timers.setEnabled(ws.estimationRuntime.sweepTimer, true);
        return;
    }
    const std::string density = oneDecimal(ws, ws.model.TargetWinterDensity);
    if (!ws.model.AreaLoaded) {
        Visainfo(ws,
                 Line + Line + "Vinterstammen har beräknats till " + density + " per 1000 hektar." + Line + Line
                     + "Iterationer: " + I(ws.model.StepCount) + Line + Line,
                 "OK", 0);
    } else if (ws.area.EstimateAfterBase) {
        // Cleared before the estimation starts, so the flag cannot cause a second handover.
        ws.area.EstimateAfterBase = false;
        startEstimation(ws);
    } else {
        const TStatistics* y = ws.area.startRecord();
        Visainfo(ws,
                 "Vinterstammen för år " + I(y ? y->year : 0) + " har beräknats till " + density + " per 1000 hektar."
                     + Line + Line + "En beräkning av älgstammens utveckling kommer nu att genomföras." + Line + Line
                     + "Observera att annan dödlighet påverkar skattningen av älgstammens storlek. "
                     + "Uppgifter om trafikdödlighet hämtas från databas men inte annan dödlighet.",
                 "OK", 0);
    }
}

void moveControl(Workspace& ws, ControlId id, int step)
{
    if (step != 0)
        ws.controls.set(id, ws.controls[id] + step);
}

void endSweep(Workspace& ws)
{
    AreaState& a = ws.area;
    const int W = a.AreaHeader.YearsWithHarvest;
    std::vector<double> X, C;
    // Records 1 to YearsWithHarvest; a missing record adds year 0 and capacity 0.
    for (int i = 1; i <= W; ++i) {
        const TStatistics* y = static_cast<std::size_t>(i) < a.AreaYears.size() ? &a.AreaYears[static_cast<std::size_t>(i)] : nullptr;
        X.push_back(y ? y->year : 0);
        C.push_back(y ? y->CC : 0);
    }
    // The slope of capacity against year, limited to ±10 per year.
    const double s = std::clamp(LeastSquaresSlope(X, C), -MaxSweepTrend, MaxSweepTrend);
    a.AreaHeader.AreaCapacityTrend = s;
    ws.calibration.CapacityTrend = s;
    // At least 1, so a zero capacity does not divide by zero. A slope of 0.5 with capacity 50
    // reads 1 % per year.
    const int capacity = std::max(1, ws.controls[ControlId::Trk_barkraftovrig]);
    ws.view.label(LabelId::LAlgbonitetChange) =
        "Förändring älgbonitet: " + F6(s * 100 / capacity, 2, ws.view.decimalSeparator) + " % per år";
    storeSweepResult(ws);
    ws.model.ParametersChanged = false;
    a.TrimmingMode = false;
    // The sweep's base estimations were started as for an estimation, which the sweep does not
    // start: left set, the flag would make the next "Skatta älgstam" wait for a base estimation
    // that never comes.
    a.EstimateAfterBase = false;
    if (SweepGuidance < static_cast<int>(ws.infoFlags.size()) && ws.infoFlags[SweepGuidance] == 1)
        Visainfo(ws,
                 "Vinterstammen för år " + selectedStartYear(ws) + " har beräknats till "
                     + oneDecimal(ws, ws.model.TargetWinterDensity) + " per 1000 ha" + Line + Line
                     + "Observera att schablonvärden har använts"
                     + " för den övriga dödligheten (viltolycka + naturlig), vilket påverkar skattningen av "
                       "älgstammens storlek. "
                     + "Ett tips är också att titta under fliken " + "\"Resultat och utvärdering\""
                     + " där antal döda och jaktens andel av döda presenteras.",
                 "OK", SweepGuidance);
}

} // namespace

std::int32_t CurrentMortalitySignature(const Workspace& ws)
{
    const ModelState& m = ws.model;
    // Calf mortality of 0.05 in summer and 0.03 in winter gives 8; with cow 3 and bull 4 the
    // signature is 15. Settings with the same total share a signature.
    return static_cast<std::int32_t>(Round(100 * (m.CalfSummerMortality + m.CalfWinterMortality)) + m.CowMortalityPct
                                     + m.BullMortalityPct);
}

bool BaseEstimationRunning(const Workspace& ws)
{
    return ws.baseEstimationRunning();
}

void KalibClick(Workspace& ws)
{
    if (ws.model.HuntMode)
        btn_rensaClick(ws);
    // The count starts at 1 and rises after each tick, so the limit is reached after 400 ticks,
    // about 8 seconds at 20 ms.
    ws.calibration.BaseIterations = 1;
    ws.calibration.SiteQualityPercent = 100;
    ws.calibration.DensityAdjust = 0;
    ws.host.setBusy(true);
    ws.model.StepCount = 0;
    KeepSoundPopulation(ws);
    ws.timers.setEnabled(ws.estimationRuntime.baseTimer, true);
}

void BaseEstimationTick(Workspace& ws)
{
    CalibrationState& c = ws.calibration;
    bool done = false;
    try {
        // The model's harvest per 1000 ha and calves per cow are scaled by 10 and 100 before they
        // are set against the harvest and reproduction controls.
        const BaseStep step = BaseEstimationStep(10 * ws.model.HarvestPerKha, ws.controls[ControlId::trk_harvest],
                                                 100 * ws.model.CalvesPerCow, ws.controls[ControlId::trk_reprod]);
        if (step.done) {
            done = true;
            baseEstimationDone(ws);
        } else {
            moveControl(ws, ControlId::Trk_density, step.densityStep);
            moveControl(ws, ControlId::Trk_barkraftovrig, step.capacityStep);
        }
    } catch (const std::exception&) {
        // A failing step is reported, but the ticks go on and still count towards the limit.
        ws.host.showMessage(BaseEstimationFailure, "Ravik");
    }
    c.BaseIterations += 1;
    // The progress text is shown only while an estimation waits for this base estimation.
    if (ws.area.EstimateAfterBase && BaseEstimationRunning(ws))
        ws.estimationRuntime.baseProgress = "Behöver göra en omkalibrering av området.  " + I(c.BaseIterations);
    if (!done && c.BaseIterations > BaseIterationLimit && BaseEstimationRunning(ws)) {
        stopBaseEstimation(ws);
        ws.host.showMessage(BaseEstimationGaveUp, "Ravik");
        // An estimation waiting for this start goes on from where the steps left the controls:
        // it varies the same density and capacity, and the area's work is not left half done.
        if (ws.area.EstimateAfterBase && ws.model.AreaLoaded && !ws.estimationRuntime.asWritten) {
            ws.area.EstimateAfterBase = false;
            ws.area.MortalitySignature = CurrentMortalitySignature(ws);
            ws.model.Rov.Changed = false;
            startEstimation(ws);
        }
    }
}

void SweepStep(Workspace& ws)
{
    // The sweep timer is one-shot: it runs again only when the next base estimation ends.
    ws.timers.setEnabled(ws.estimationRuntime.sweepTimer, false);
    if (!ws.area.TrimmingMode)
        return;
    storeSweepResult(ws);
    const int listed = ws.controls[ControlId::Combo_Startyear];
    // The sweep walks the list towards its first entry; after entry 0 the trend is fitted.
    if (listed > 0) {
        ws.controls.set(ControlId::Combo_Startyear, listed - 1);
        Combo_StartyearChange(ws, StartYearSender::Sweep);
        return;
    }
    endSweep(ws);
}

void WireBaseEstimation(Workspace& ws)
{
    EstimationRuntime& r = ws.estimationRuntime;
    // Both lambdas hold a reference to ws, which must outlive the timers and the button action.
    r.baseTimer = ws.timers.add("base estimation", 20, false, [&ws] { BaseEstimationTick(ws); });
    r.sweepTimer = ws.timers.add("start-year sweep", 1, true, [&ws] { SweepStep(ws); });
    ws.view.hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_berakna)] = [&ws] { KalibClick(ws); };
}

} // namespace ravik
