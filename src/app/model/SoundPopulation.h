#pragma once

namespace ravik {

class Workspace;

// The population a calibration falls back on. While the base estimation or an estimation
// replays the history, a model run that dies out or a replay that shoots the population out
// must not reset the session: the replay ends as an evaluation without fit, and the next one
// starts from the last sound population instead.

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

/// The sound state's age structure at the target density, when the model's population has
/// fallen below a hundredth of the sound one (or `always`): the state may come from before the
/// area was chosen, and a population far below the target would be eaten by the area's
/// predators before the run's controller could raise it. Nothing happens without a sound state
/// or when the method runs as written.
void RestoreSoundPopulation(Workspace& ws, bool always = false);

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

} // namespace ravik
