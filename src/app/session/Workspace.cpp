/*
 * Builds one session of the program, then lets other sessions be copied onto it. The constructor
 * seeds the random generator and charts, binds each parameter control to its change function, and
 * creates the run, recovery and hunt-reset timers. After that, each subsystem wires itself onto
 * the session. runUntilSettled drives the timers until the model run and its recovery are both
 * idle. copyStateFrom copies another session's state onto this one, but this session keeps its own
 * host, clock, window hooks and pending likelihood job.
 */
#include "app/state/Workspace.h"

#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/LikelihoodHandlers.h"
#include "app/files/FileMenu.h"
#include "app/model/BarEditors.h"
#include "app/model/ModelRun.h"
#include "app/model/ParameterControls.h"
#include "app/model/PredatorChart.h"
#include "app/seasons/SeasonDriver.h"
#include "app/seasons/TargetHandlers.h"
#include "app/view/Guidance.h"
#include "app/view/YearCharts.h"

namespace ravik {

// The same seed feeds the random generator and is kept in seedValue, which copyStateFrom carries
// over.
Workspace::Workspace(Host& h, Clock& c, std::uint64_t randomSeed)
    : host(h), clock(c), random(randomSeed), seedValue(randomSeed)
{
    // The year and predator charts' series, colours and axes belong to the view's first state.
    SetUpYearCharts(view);
    SetUpPredatorChart(view);
    wireControls();
    // The timers must exist before WireSeasonDriver runs, because the season driver gives
    // huntResetTimer its action.
    wireTimers();
    WireSeasonDriver(*this);
    InstallYearCharts(*this);
    InstallGuidance(*this);
    WireAreaImport(*this);
    WireCalibration(*this);
    WireFileMenu(*this);
    WireLikelihood(*this);
}

// The twelve track bars share one handler and ignore the new value. The seven mortality bars pass
// their own id and value to UpDownChange.
void Workspace::wireControls()
{
    // The twelve track bars of the parameter refresh.
    for (ControlId id : {ControlId::trk_ungskog, ControlId::trk_impediment, ControlId::Trk_ungskogskonstant,
                         ControlId::Trk_barkraftovrig, ControlId::trk_sexratio, ControlId::Trk_Slaktviktko,
                         ControlId::trk_slaktvikttjur, ControlId::Trk_density, ControlId::Trk_tjurandel,
                         ControlId::Trk_Kalvskytte, ControlId::trk_kviga, ControlId::trk_taggar})
        controls.setHandler(id, [this](int) { trk_ungskogChange(*this); });

    controls.setHandler(ControlId::trk_harvest, [this](int) { trk_harvestChange(*this); });
    controls.setHandler(ControlId::trk_reprod, [this](int) { trk_reprodChange(*this); });

    // The id is captured by value on each pass, so every handler reports the control it belongs
    // to.
    for (ControlId id : {ControlId::trk_tjurdodlighet, ControlId::trk_kododlighet, ControlId::Trk_kalvdodlighetsommar,
                         ControlId::Trk_Kalvdodlighetvinter, ControlId::trk_korisk, ControlId::Trk_vargmortalitet,
                         ControlId::Trk_bjornmortalitet})
        controls.setHandler(id, [this, id](int v) { UpDownChange(*this, id, v); });

    controls.setHandler(ControlId::chk_kvotering, [this](int) { chk_kvoteringClick(*this); });
    controls.setHandler(ControlId::chk_fekunditet, [this](int) { chk_fekunditetClick(*this); });
}

void Workspace::wireTimers()
{
    runTimer = timers.add("model run", 1, false, [this] { RunTimerTick(*this); });
    recoveryTimer = timers.add("run recovery", 50, true, [this] { RecoveryTimerFired(*this); });
    // The hunt reset after initialisation; the season driver gives it its action.
    huntResetTimer = timers.add("hunt reset after initialisation", 1000, true, [] {});
}

bool Workspace::runUntilSettled(std::int64_t limitMs)
{
    // The limit is an absolute time on the timer service's clock: with now() at 1000 and limitMs
    // at 500, the timers run until 1500 at the latest.
    const std::int64_t limit = timers.now() + limitMs;
    return timers.runWhile([this] { return timers.enabled(runTimer) || timers.enabled(recoveryTimer); }, limit);
}

bool Workspace::copyStateFrom(const Workspace& other)
{
    // The schedule is copied first, and a failure returns before anything else changes, so this
    // session stays as it was.
    if (!timers.copyScheduleFrom(other.timers))
        return false;
    random = other.random;
    model = other.model;
    controls.copyPositionsFrom(other.controls);
    savedPositions = other.savedPositions;
    area = other.area;
    surveys = other.surveys;
    targets = other.targets;
    goals = other.goals;
    rules = other.rules;
    hunt = other.hunt;
    calibration = other.calibration;
    paths = other.paths;
    infoFlags = other.infoFlags;
    ageCharts = other.ageCharts;
    yearCharts = other.yearCharts;
    predatorEditing = other.predatorEditing;
    // The window hooks are moved out and back in, so this session's window keeps its own hooks
    // instead of the other session's.
    WindowHooks hooks = std::move(view.hooks);
    view = other.view;
    view.hooks = std::move(hooks);
    CurrentYear = other.CurrentYear;
    fixedSeed = other.fixedSeed;
    seedValue = other.seedValue;
    biodataFile = other.biodataFile;
    statisticsFile = other.statisticsFile;
    ScenarioLoaded = other.ScenarioLoaded;
    AdvancedMode = other.AdvancedMode;
    dataFileFailureReported = other.dataFileFailureReported;
    lastFailure = other.lastFailure;
    estimationRuntime = other.estimationRuntime;
    // The estimate and the choice come along; a job on its way stays with its own session.
    likelihood = other.likelihood;
    // Clears the copied job so that only the estimate and the choice come along.
    likelihood.run = {};
    return true;
}

} // namespace ravik
