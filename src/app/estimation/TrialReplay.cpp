#include "app/estimation/TrialReplay.h"

#include "app/model/Initiate.h"
#include "app/model/ParameterControls.h"
#include "app/model/SoundPopulation.h"
#include "app/seasons/SeasonDriver.h"
#include "app/state/Workspace.h"
#include "calibration/HistoryReplay.h"
#include "core/Clock.h"
#include "core/Host.h"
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

// A trial writes nothing; what it would write goes to its own folder.
void writeOnlyTo(Workspace& ws, const std::string& folder)
{
    ws.paths.Appdata = folder;
    ws.paths.MyDocs = folder;
    ws.controls.set(ControlId::chk_save, 0);
    ws.controls.set(ControlId::chk_biodata, 0);
}

// No timer of the saved state's chain (an estimation, a report) runs on in a trial.
void stopTimers(Workspace& ws)
{
    const EstimationRuntime& r = ws.estimationRuntime;
    for (TimerService::Id id : {ws.runTimer, ws.recoveryTimer, ws.replayTimer, ws.estimationStartTimer, ws.estimationTimer,
                                r.baseTimer, r.sweepTimer, r.reportTimer})
        if (id >= 0)
            ws.timers.setEnabled(id, false);
}

} // namespace

void ApplyMortality(Workspace& ws, const MortalitySetting& m)
{
    const std::pair<ControlId, int> settings[] = {{ControlId::trk_kododlighet, m.cows},
                                                  {ControlId::trk_tjurdodlighet, m.bulls},
                                                  {ControlId::Trk_kalvdodlighetsommar, m.calvesSummer},
                                                  {ControlId::Trk_Kalvdodlighetvinter, m.calvesWinter}};
    for (const auto& [id, value] : settings)
        if (value >= 0 && ws.controls[id] != value) {
            ws.controls.set(id, value);
            UpDownChange(ws, id, value);
        }
}

namespace {

// The trial's own settings on a workspace that holds the saved state or a settled start (whose
// timers run on: the replay's timer is waiting to start the first season).
void applyTrial(Workspace& ws, const ReplayTrial& trial, const std::string& folder, bool settledStart)
{
    writeOnlyTo(ws, folder);
    ws.trialReplay = true;
    if (!settledStart)
        stopTimers(ws);
    ws.fixedSeed = true;
    ws.seedValue = trial.huntSeed;
    ws.controls.set(ControlId::chk_stats, 1);
    ws.controls.set(ControlId::Trk_density, trial.densityPosition);
    ws.controls.set(ControlId::Trk_barkraftovrig, trial.capacityPosition);
    ws.calibration.CapacityTrend = trial.capacityTrend;
    ApplyMortality(ws, trial.mortality);
    // The classic estimation's site-quality nudges are its own; a trial replays the area's
    // capacities as imported.
    ws.calibration.SiteQualityPercent = 100;
}

} // namespace

struct SettledStarts::Start
{
    ScriptedHost host;
    SystemClock clock;
    Workspace ws{host, clock, 1};
};

std::shared_ptr<const SettledStarts::Start> SettledStarts::find(const ReplayTrial& trial) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_starts.find(keyOf(trial));
    return it != m_starts.end() ? it->second : nullptr;
}

void SettledStarts::keep(const ReplayTrial& trial, const Workspace& settled)
{
    auto start = std::make_shared<Start>();
    if (!start->ws.copyStateFrom(settled))
        return;
    std::lock_guard lock(m_mutex);
    const Key key = keyOf(trial);
    if (!m_starts.emplace(key, std::move(start)).second)
        return;
    m_order.push_back(key);
    if (m_order.size() > m_kept) {
        m_starts.erase(m_order.front());
        m_order.pop_front();
    }
}

MortalitySetting MortalityOf(const Workspace& ws)
{
    return {ws.controls[ControlId::trk_kododlighet], ws.controls[ControlId::trk_tjurdodlighet],
            ws.controls[ControlId::Trk_kalvdodlighetsommar], ws.controls[ControlId::Trk_Kalvdodlighetvinter]};
}

std::vector<ObservedYear> ObservedHistory(const Workspace& ws)
{
    std::vector<ObservedYear> years;
    const std::int64_t last = ws.area.AreaHeader.YearsWithHarvest;
    for (std::int64_t i = ws.area.StartYearIndex; i <= last; ++i)
        if (const TStatistics* y = record(ws, i))
            years.push_back({y->obs, y->reprod, y->tjurobs, static_cast<double>(y->totalt)});
    return years;
}

void PrepareTrialStart(Workspace& ws, const Workspace& saved, const ReplayTrial& trial, const std::string& folder)
{
    if (!ws.copyStateFrom(saved))
        return;
    applyTrial(ws, trial, folder, false);
    PrepareEstimationReplay(ws, saved);
    btn_rensaClick(ws, ResetSender::Spin_density);
    trk_ungskogChange(ws);
    ws.timers.setEnabled(ws.runTimer, false);
    // What the run's first tick reads before its years.
    ReadRunGoals(ws);
    ws.model.BullShareAdjust = 0;
}

ReplayRun RunTrialReplay(Workspace& ws, const Workspace& saved, const ReplayTrial& trial, const std::string& folder,
                         SettledStarts* settled)
{
    ReplayRun run;
    const std::shared_ptr<const SettledStarts::Start> start =
        settled ? settled->find(trial) : nullptr;
    if (!ws.copyStateFrom(start ? start->ws : saved))
        return run;
    applyTrial(ws, trial, folder, start != nullptr);

    ws.seasonRun = [&ws, &run] {
        const auto index = static_cast<std::size_t>(std::max(0, ws.hunt.SeasonIndex - 1));
        run.years.resize(std::max(run.years.size(), index + 1));
        run.years[index] = SeasonYearValues(ws.model);
    };
    // A settled start holds the virtual time at which its model run ended; the limit counts from
    // the saved state's time as in a trial that settles its own start.
    const std::int64_t deadline = saved.timers.now() + TrialTimeLimitMs;
    try {
        if (!start) {
            PrepareEstimationReplay(ws, saved);
            btn_rensaClick(ws, ResetSender::Spin_density);
            trk_ungskogChange(ws);
            ws.timers.setEnabled(ws.replayTimer, true);
            // The model run that settles the start: it ends before the replay's first season.
            ws.timers.runWhile([&ws] { return ws.timers.enabled(ws.runTimer) && !ws.model.HuntMode; }, deadline);
            if (settled && !ws.model.HuntMode)
                settled->keep(trial, ws);
        }
        // The replay's last season is all a trial needs.
        ws.timers.runWhile(
            [&ws] { return (ws.timers.enabled(ws.replayTimer) || ws.timers.enabled(ws.runTimer)) && !atLastYear(ws); },
            deadline);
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
