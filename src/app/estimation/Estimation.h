#pragma once

#include "app/estimation/EstimationAdjusters.h"
#include "app/estimation/EstimationReport.h"

namespace ravik {

// The estimation "Skatta älgstam": repeated replays of the area's history, each evaluated by
// the fit statistics, with the starting density, the site quality and the capacity trend nudged
// in turn until the best fit has stood for 30 counted evaluations; then the best settings are
// kept, stored, uploaded and reported.


/// The button "Skatta älgstam".
void btn_nykalibClick(Workspace& ws);

/// The loop's tick (every 50 ms while it runs).
void EstimationTick(Workspace& ws);

/// "Avbryt" on the progress panel: ends the estimation with the best settings found so far,
/// storing and uploading nothing.
void Stopiterations(Workspace& ws);

/// The report one second after an estimation finished.
void EstimationReport(Workspace& ws);

/// Whether the estimation's loop runs.
bool EstimationRunning(const Workspace& ws);

/// Whether anything of the area chain is still to come: a model run or its recovery, the replay
/// restart, the delayed estimation start, the base estimation or the sweep, the estimation or its
/// report.
bool EstimationChainBusy(const Workspace& ws);

/// Registers the timers, buttons and spin buttons of the estimation, the base estimation and the
/// upload key. Called once by the Workspace.
void WireCalibration(Workspace& ws);

} // namespace ravik
