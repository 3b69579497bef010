#pragma once

namespace ravik {

class Workspace;

// Initialisation of the model to its defaults, and the reset that leads to it.

/// Full re-initialisation of the model to its defaults (a fictitious area of 250,000 ha),
/// then a new run.
void Initiate(Workspace& ws);

/// Reads the goals of a run from their controls: target density, calf share, bull share
/// and calf insurance.
void ReadRunGoals(Workspace& ws);

/// The menu command "Återställ Ravik": leaves advanced mode, then Initiate.
void ResetClick(Workspace& ws);

} // namespace ravik
