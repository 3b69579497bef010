#include "app/TrialReplay.h"

#include "app/Estimation.h"
#include "app/ParameterControls.h"
#include "app/SeasonDriver.h"
#include "hunt/HuntRules.h"

#include <exception>

namespace ravik {

namespace {

// Virtual time a trial may take: the model run that settles the start and the replay's seasons
// take a few seconds of the session's timers.
constexpr std::int64_t TrialTimeLimitMs = 120 * 1000;

const TStatistics* record(const Workspace& ws, std::int64_t index)
{
    const std::vector<TStatistics>& Y = ws.area.AreaYears;
    return index >= 0 && index < static_cast<std::int64_t>(Y.size()) ? &Y[static_cast<std::size_t>(index)] : nullptr;
}

bool atLastYear(const Workspace& ws)
{
    return ws.model.HuntMode
           && seasonRecordIndex(ws.area.StartYearIndex, ws.hunt.SeasonIndex) == ws.area.AreaHeader.YearsWithHarvest;
}

// A trial writes nothing but its season store, in its own folder, and no timer of the saved
// state's chain (an estimation, a report) runs on in it.
void quieten(Workspace& ws, const std::string& folder)
{
    ws.paths.Appdata = folder;
    ws.paths.MyDocs = folder;
    ws.controls.set(ControlId::chk_save, 0);
    ws.controls.set(ControlId::chk_biodata, 0);
    const EstimationRuntime& r = ws.estimationRuntime;
    for (TimerService::Id id : {ws.runTimer, ws.recoveryTimer, ws.timer6, ws.estimationStartTimer, ws.estimationTimer,
                                r.baseTimer, r.sweepTimer, r.reportTimer})
        if (id >= 0)
            ws.timers.setEnabled(id, false);
}

} // namespace

std::vector<ObservedYear> ObservedHistory(const Workspace& ws)
{
    std::vector<ObservedYear> years;
    const std::int64_t last = ws.area.AreaHeader.YearsWithHarvest;
    for (std::int64_t i = ws.area.StartYearIndex; i <= last; ++i)
        if (const TStatistics* y = record(ws, i))
            years.push_back({y->obs, y->reprod, y->tjurobs, static_cast<double>(y->totalt)});
    return years;
}

ReplayRun RunTrialReplay(Workspace& ws, const Workspace& saved, const ReplayTrial& trial, const std::string& folder)
{
    ReplayRun run;
    if (!ws.copyStateFrom(saved))
        return run;
    quieten(ws, folder);
    ws.fixedSeed = true;
    ws.seedValue = trial.huntSeed;
    ws.controls.set(ControlId::chk_stats, 1);
    ws.controls.set(ControlId::Trk_density, trial.densityPosition);
    ws.controls.set(ControlId::Trk_barkraftovrig, trial.capacityPosition);
    ws.calibration.CapacityTrend = trial.capacityTrend;
    // The classic estimation's site-quality nudges are its own; a trial replays the area's
    // capacities as imported.
    ws.calibration.SiteQualityPercent = 100;

    ws.seasonRun = [&ws, &run] {
        const ModelState& m = ws.model;
        SimulatedYear y;
        y.summerDensity = m.SummerDensity;
        y.winterDensity = m.WinterDensity;
        y.calvesPerCow = m.CalvesPerCow;
        y.bullShare = m.SummerAdults > 0 ? m.SummerBulls / m.SummerAdults : 0;
        y.harvest = m.HarvestTotal;
        const auto index = static_cast<std::size_t>(std::max(0, ws.hunt.SeasonIndex - 1));
        run.years.resize(std::max(run.years.size(), index + 1));
        run.years[index] = y;
    };
    PrepareEstimationReplay(ws, saved);
    try {
        btn_rensaClick(ws, ResetSender::Spin_density);
        trk_ungskogChange(ws);
        ws.timers.setEnabled(ws.timer6, true);
        // The replay's last season is all a trial needs.
        ws.timers.runWhile(
            [&ws] { return (ws.timers.enabled(ws.timer6) || ws.timers.enabled(ws.runTimer)) && !atLastYear(ws); },
            ws.timers.now() + TrialTimeLimitMs);
    } catch (const std::exception&) {
        // Settings far from the area's (a population that dies out in the model run, say) can
        // end in an arithmetic fault: such a trial did not reach the last year.
        ws.seasonRun = nullptr;
        return ReplayRun{};
    }
    ws.seasonRun = nullptr;
    run.complete = ws.model.AreaLoaded && atLastYear(ws) && ws.model.WinterTotal > 0 && !ws.calibration.ShotOutReplay
                   && run.years.size() == static_cast<std::size_t>(ws.hunt.SeasonIndex);
    return run;
}

} // namespace ravik
