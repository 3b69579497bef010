#pragma once

#include "app/Workspace.h"

namespace ravik {

/// Full re-initialisation of the model to its defaults (a fictitious area of 250,000 ha),
/// then a new run.
void Initiate(Workspace& ws);

/// Reads the goals of a run from their controls: target density, calf share, bull share
/// and calf insurance.
void ReadRunGoals(Workspace& ws);

/// The menu command "Återställ Ravik": leaves advanced mode, then Initiate.
void ResetClick(Workspace& ws);

/// The parameter refresh: recomputes land use, carrying capacity and slaughter weights from
/// the control positions, starts a new run and saves the control positions. Does nothing while
/// a hunt is in progress or the model is initialising.
void trk_ungskogChange(Workspace& ws);

/// The handler of the seven mortality and predator up-downs, for a new position `v`.
void UpDownChange(Workspace& ws, ControlId id, int v);

/// Own handlers of the strategy track bars of "Teori och Strategi"; they start no run.
void trk_harvestChange(Workspace& ws);
void trk_reprodChange(Workspace& ws);

/// Copies the current control positions into the saved positions.
void storetrkvalues(Workspace& ws);

/// Sets every model control to its saved position; a changed track bar fires its handler as
/// a user's change would, an up-down or list does not.
void Restoretrkvalues(Workspace& ws);

/// Saves the model tables to "Data.vrd" in the working folder.
void StoreModelTables(Workspace& ws);

/// One tick of the model run timer (Runthepop when no hunt is in progress).
void RunTimerTick(Workspace& ws);
void Runthepop(Workspace& ws);

/// The one-shot recovery after a failed tick: message, restore the controls, Initiate.
void RecoveryTimerFired(Workspace& ws);

/// Runs one yearly step under its failure guard; a failure stops the run, tells the user and
/// resets the model. Returns false when the step failed.
bool ProcesspopGuarded(Workspace& ws);

} // namespace ravik
