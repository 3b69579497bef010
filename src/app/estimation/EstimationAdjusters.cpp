/*
 * Holds the adjusters that the estimation and a person share. Each one resets the hunt first in
 * hunt mode, changes a control or the calibration state, and ends by enabling the replay timer, so
 * the history replays with the new settings. RestoreBestSettings and ContinueFromClassicEstimate
 * put the estimation's best positions and trend back.
 */
#include "app/estimation/EstimationAdjusters.h"

#include "app/model/ParameterControls.h"
#include "app/model/SoundPopulation.h"
#include "app/seasons/SeasonDriver.h"
#include "app/state/Workspace.h"
#include "core/Rounding.h"

namespace ravik {

void StartReplayTimer(Workspace& ws)
{
    ws.timers.setEnabled(ws.replayTimer, true);
}

void ResetForReplay(Workspace& ws, ResetSender sender)
{
    // The sound population returns only while a calibration or estimation runs, so a manual reset
    // otherwise keeps the current population.
    if (ws.calibrationRunning() || ws.estimationRuntime.active)
        RestoreSoundPopulation(ws);
    btn_rensaClick(ws, sender);
}

void RestoreBestSettings(Workspace& ws)
{
    const EstimationState& e = ws.calibration.estimation;
    // Best positions are kept as doubles and rounded back to integer control positions.
    ws.controls.set(ControlId::Trk_density, static_cast<int>(Round(e.BestDensityPosition)));
    ws.controls.set(ControlId::Trk_barkraftovrig, static_cast<int>(Round(e.BestCapacityPosition)));
    ws.calibration.CapacityTrend = e.BestCapacityTrend;
}

void ShowIndicatorLabels(Workspace& ws, bool shown)
{
    for (LabelId id : {LabelId::Lwinterdensity, LabelId::LAlgbonitet})
        ws.view.labelState(id).visible = shown && ws.AdvancedMode;
}

void Spin_densityClick(Workspace& ws, int direction)
{
    if (ws.model.HuntMode)
        ResetForReplay(ws, ResetSender::Spin_density);
    const int position = ws.controls[ControlId::Trk_density];
    if (direction > 0) {
        // The up half stops at position 0, but DensityAdjust still rises by one there.
        if (position != 0)
            ws.controls.set(ControlId::Trk_density, position - 1);
        ws.calibration.DensityAdjust += 1;
    } else {
        ws.controls.set(ControlId::Trk_density, position + 1);
        ws.calibration.DensityAdjust -= 1;
    }
    StartReplayTimer(ws);
}

void Spin_algbonitetClick(Workspace& ws, int direction)
{
    CalibrationState& c = ws.calibration;
    if (ws.model.HuntMode)
        ResetForReplay(ws, ResetSender::Spin_algbonitet);
    // Any positive direction is one step up, and any other direction is one step down.
    const int step = direction > 0 ? 1 : -1;
    c.SiteQualityPercent += step;
    const TStatistics* start = ws.area.startRecord();
    // The index is summed in 64 bits and checked against both ends before it indexes AreaYears.
    const std::int64_t last = std::int64_t{ws.area.StartYearIndex} + ws.hunt.SeasonIndex;
    if (ws.model.AreaLoaded && ws.controls[ControlId::chk_stats] != 0 && start && start->CC > 0
        && ws.controls[ControlId::chk_simbonitet] != 0 && last >= 0
        && last < static_cast<std::int64_t>(ws.area.AreaYears.size())) {
        const double cc = ws.area.AreaYears[static_cast<std::size_t>(last)].CC;
        // The capacity follows the season year's capacity, scaled by its ratio to the start year's
        // capacity and by the site quality: cc 200, start CC 100 and 101 % give 200 × 2 × 1.01 =
        // 404.
        ws.controls.set(ControlId::Trk_barkraftovrig,
                        static_cast<int>(Round(cc * (cc / start->CC) * c.SiteQualityPercent / 100)));
    } else {
        // Without those data, the capacity and its control each move by one unit.
        ws.model.AreaCarryingCapacity += step;
        ws.controls.set(ControlId::Trk_barkraftovrig, ws.controls[ControlId::Trk_barkraftovrig] + step);
    }
    trk_ungskogChange(ws);
    StartReplayTimer(ws);
}

void UD_LutningClick(Workspace& ws)
{
    if (ws.model.HuntMode)
        btn_rensaClick(ws);
    trk_ungskogChange(ws);
    StartReplayTimer(ws);
}

void ContinueFromClassicEstimate(Workspace& ws)
{
    RestoreBestSettings(ws);
    btn_rensaClick(ws, ResetSender::Spin_algbonitet);
    trk_ungskogChange(ws);
    StartReplayTimer(ws);
}

} // namespace ravik
