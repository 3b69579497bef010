#pragma once

namespace ravik {

class Workspace;

// The model run: its timer ticks, the guarded yearly step and the recovery after a failure.

/// One tick of the model run timer (Runthepop when no hunt is in progress).
void RunTimerTick(Workspace& ws);
void Runthepop(Workspace& ws);

/// The one-shot recovery after a failed tick: message, restore the controls, Initiate.
void RecoveryTimerFired(Workspace& ws);

/// Runs one yearly step under its failure guard; a failure stops the run, tells the user and
/// resets the model. Returns false when the step failed.
bool ProcesspopGuarded(Workspace& ws);

} // namespace ravik
