#pragma once

#include <string>
#include <vector>

#include "app/state/Workspace.h"

namespace ravik {

// The estimation "Skatta älgstam": repeated replays of the area's history, each evaluated by
// the fit statistics, with the starting density, the site quality and the capacity trend nudged
// in turn until the best fit has stood for 30 counted evaluations; then the best settings are
// kept, stored, uploaded and reported.


/// The button "Skatta älgstam".
void btn_nykalibClick(Workspace& ws);

/// The loop's tick (every 50 ms while it runs).
void EstimationTick(Workspace& ws);

/// The density adjuster of the page "Område": the up half lowers the target density by one
/// tenth (more calves through density dependence), the down half raises it. Restarts the replay.
void Spin_densityClick(Workspace& ws, int direction);

/// The site-quality adjuster: ±1 % site quality, the carrying capacity by one unit (or along the
/// sweep's capacities with "Använd simulerad älgbonitet"). Restarts the replay.
void Spin_algbonitetClick(Workspace& ws, int direction);

/// The hidden extra capacity slope: a click restarts the replay with its new position.
void UD_LutningClick(Workspace& ws);

/// "Avbryt" on the progress panel: ends the estimation with the best settings found so far,
/// storing and uploading nothing.
void Stopiterations(Workspace& ws);

/// The report one second after an estimation finished.
void EstimationReport(Workspace& ws);

/// The report's window with `text`: the progress panel goes behind the charts, the indicators
/// come back, and the guidance about the end of the history follows.
void ShowEstimationReport(Workspace& ws, const std::string& text);

/// Puts the best settings of the latest estimation back into the controls and restarts the
/// replay with them, as its finish does.
void ContinueFromClassicEstimate(Workspace& ws);

/// The report's text for the model as it stands.
std::string EstimationReportText(const Workspace& ws);

/// Whether the estimation's loop runs.
bool EstimationRunning(const Workspace& ws);

/// Whether anything of the area chain is still to come: a model run or its recovery, the replay
/// restart, the delayed estimation start, the base estimation or the sweep, the estimation or its
/// report.
bool EstimationChainBusy(const Workspace& ws);

/// A model run failed (the population died out) while the base estimation or an estimation
/// runs: the run stops, the model takes the population of the latest sound state, and an
/// estimation counts it as an evaluation without fit that starts the next replay larger. Returns
/// false otherwise (the caller takes its recovery path then).
bool CalibrationTakesFailedRun(Workspace& ws);

/// Scales the model's population (its age structure kept) to the target winter density on the
/// hunting area as it now is. The import calls it: the population it finds belongs to the area
/// before, and far fewer animals than the new area's target would be eaten by its predators
/// before the run's controller could raise them.
void ScalePopulationToTarget(Workspace& ws);

/// Keeps the model's population as the sound state to go back to, when it has one.
void KeepSoundPopulation(Workspace& ws);

/// Makes a copy of `saved` replay as an evaluation of an estimation does: it starts from the
/// sound population of `saved` (its settled age structure at the target density), and a model
/// run that dies out or a replay that shoots the population out ends the replay with
/// `ShotOutReplay` set instead of asking or resetting the session. For estimators that replay in
/// workspaces of their own.
void PrepareEstimationReplay(Workspace& ws, const Workspace& saved);

/// A replay of an estimation has ended; the replay that follows its finish or "Avbryt" is its last.
void EndOfEstimationReplay(Workspace& ws);

/// A replay during an estimation shot the population out: the replay ends, counted as an
/// evaluation without fit; nobody is asked and the area stays. Returns false outside an
/// estimation (the caller asks its question then).
bool EstimationTakesShotOutReplay(Workspace& ws);

/// Registers the timers, buttons and spin buttons of the estimation, the base estimation and the
/// upload key. Called once by the Workspace.
void WireCalibration(Workspace& ws);

} // namespace ravik
