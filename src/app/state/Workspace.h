#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/state/EstimationRuntime.h"
#include "app/state/LikelihoodState.h"
#include "app/state/MainWindowState.h"
#include "app/state/SessionHooks.h"
#include "app/state/SurveyTable.h"
#include "areadata/AreaRecords.h"
#include "areadata/ServerFetch.h"
#include "calibration/CalibrationState.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "core/RandomSource.h"
#include "core/TimerService.h"
#include "hunt/GoalsTable.h"
#include "hunt/HuntRules.h"
#include "hunt/HuntState.h"
#include "hunt/TargetSet.h"
#include "model/Controls.h"
#include "model/ModelState.h"
#include "storage/InfoFlags.h"
#include "storage/Paths.h"
#include "storage/StateBlocks.h"

namespace ravik {

/// The saved positions of the model controls, in the order the area files store them.
using SavedControlPositions = SavedControlArray;

/// The one object that owns all state of a session, as the main window of the method does:
/// the model, the control positions, the area, targets, hunt, calibration, folders, timers,
/// and the host through which a person is asked or told. Handlers of every subsystem take it
/// by reference. It wires the control handlers and timers to itself, so it is neither copied
/// nor moved.
class Workspace
{
public:
    Workspace(Host& host, Clock& clock, std::uint64_t randomSeed = 5489u);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    Host& host;
    Clock& clock;
    RandomSource random;
    TimerService timers;

    ModelState model;
    Controls controls;
    SavedControlPositions savedPositions{};
    AreaState area;
    /// The population surveys of the loaded area (the table "Inventeringar").
    SurveyTableState surveys;
    TargetSet targets;
    GoalsTable goals;
    HuntRules rules;
    HuntState hunt;
    CalibrationState calibration;
    TPaths paths;
    InfoFlags infoFlags = defaultInfoFlags();
    AgeChartState ageCharts;
    YearChartState yearCharts;
    PredatorEditState predatorEditing;
    /// What the main window shows: captions, labels, grids, charts, pages, menus, modes.
    MainWindowState view;
    /// The steps a lower feature folder leaves to a higher one (wired with the workspace).
    SessionHooks hooks;
    /// How the area path asks the data server; unset: every request fails as without a
    /// connection. The window and ravik-cli set it; the window may answer from requests made
    /// ahead off the interface thread.
    ServerGetFunction serverGet;
    /// How uploads are sent without waiting: the window sends them off its interface thread.
    /// Unset: an upload asks through serverGet and waits for the answer (ravik-cli, tests).
    ServerSendFunction serverSend;

    /// The calendar year, taken from the clock at every initialisation.
    std::int32_t CurrentYear = 2000;
    /// When set, the random source is seeded with this value instead of the clock, so that
    /// ravik-cli and tests repeat a session exactly.
    bool fixedSeed = false;
    std::uint64_t seedValue = 5489u;
    /// Where "Spara biodata" writes the opportunity log; empty: "Biodata.csv" in the output
    /// folder (ravik-cli names a file of its own).
    std::string biodataFile;
    /// Where "Spara statistik" writes; empty: "Jaktstat.csv" in the output folder.
    std::string statisticsFile;
    /// A scenario file is loaded.
    bool ScenarioLoaded = false;
    /// The menu check "Avancerat läge" (F8).
    bool AdvancedMode = false;
    /// "Data.vrd" could not be written and the user was told: later failures say nothing.
    bool dataFileFailureReported = false;
    /// Called after every season the season procedure has run (ravik-cli records a replay).
    std::function<void()> seasonRun;
    /// An estimator's trial replay runs in this workspace (`RunTrialReplay` sets it): nobody reads
    /// what it shows, so the indicator refresh leaves out the texts that are only shown, and no
    /// season is stored for "Tillbaka". What the replay computes is the same either way.
    /// `copyStateFrom` does not take it: it says what this workspace is used for.
    bool trialReplay = false;
    /// The text of the latest message a recovery path showed, or empty.
    std::string lastFailure;

    // Timers.
    TimerService::Id runTimer = -1;       // 1 ms, periodic: the ticks of a model run
    TimerService::Id recoveryTimer = -1;  // 50 ms, one shot: re-initialise after a failed tick
    TimerService::Id huntResetTimer = -1; // 1 s, one shot: the hunt reset after initialisation
    TimerService::Id replayTimer = -1;         // 400 ms, periodic: restarts a replay after a change
    TimerService::Id estimationStartTimer = -1; // 500 ms, one shot: "Skatta älgstam" after a start year
    /// The estimation's periodic timer, once the estimation registers it (-1 until then).
    TimerService::Id estimationTimer = -1;

    /// The timers and scratch state of the base estimation and the estimation.
    EstimationRuntime estimationRuntime;
    /// Ravik's likelihood estimate beside the estimation, and which estimate the session
    /// continues from.
    LikelihoodState likelihood;

    /// Whether the estimation's iteration is running.
    bool calibrationRunning() const { return estimationTimer >= 0 && timers.enabled(estimationTimer); }
    /// Whether the base estimation's iteration is running.
    bool baseEstimationRunning() const { return timers.enabled(estimationRuntime.baseTimer); }

    /// Advances the virtual clock until the model run in progress and any recovery have
    /// finished. Timers due later (the hunt reset, for example) do not fire. Returns false when
    /// the run did not settle within `limitMs` of virtual time.
    bool runUntilSettled(std::int64_t limitMs = 60000);

    /// Takes the whole state of `other` (model, controls, area, targets, hunt, calibration,
    /// view, timers' schedule and the rest) while keeping this workspace's host, clock, wiring and
    /// hooks: a start made once serves many runs. Returns false when the two are not wired alike.
    bool copyStateFrom(const Workspace& other);

private:
    void wireControls();
    void wireTimers();
};

} // namespace ravik
