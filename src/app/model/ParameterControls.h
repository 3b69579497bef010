#pragma once

#include "model/Controls.h"

namespace ravik {

class Workspace;

// The handlers of the model's parameter controls, and the saved control positions and model
// tables.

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

} // namespace ravik
