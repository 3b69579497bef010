#pragma once

#include <optional>
#include <string>

#include "app/estimation/LikelihoodEstimation.h"
#include "app/estimation/LikelihoodStatus.h"
#include "app/state/LikelihoodState.h"

namespace ravik {

class Workspace;

// Ravik's likelihood estimate in the window: with the menu item "Skatta även med Ravik:s
// sannolikhetsskattning" checked, the end of the classic estimation hands a copy of the
// workspace to the view, which runs the estimate on a thread of its own; the progress panel
// shows its progress and its "Avbryt" stops it; the classic report waits for it and gains a
// second section. Two radio items of "Funktioner" choose which estimate the replay continues from.

/// Registers the menu items. Called once by the Workspace.
void WireLikelihood(Workspace& ws);

/// The menu item that turns the likelihood estimate on and off; off stops one that runs.
void mnu_sannolikhetClick(Workspace& ws);

/// "Skatta älgstam" was pressed: a likelihood estimate still running for an earlier estimation
/// stops and its report is dropped; the session continues from the classic estimate.
void LikelihoodClassicStarts(Workspace& ws);

/// The classic estimation has finished with its best settings in the controls: when the
/// likelihood estimate is on and the view can run it, the workspace is copied now and the job
/// handed to the view.
void StartLikelihoodAfterClassic(Workspace& ws);

/// The view's report of progress of job `serial` (evaluations done and planned).
void LikelihoodProgressUpdate(Workspace& ws, int serial, int done, int planned);

/// Job `serial` has ended with `estimate` (a cancelled job too). Stores the estimate, draws its
/// band and shows the report that waited for it. The end of a job that is not the latest is
/// ignored.
void LikelihoodFinished(Workspace& ws, int serial, const LikelihoodEstimate& estimate);

/// "Avbryt" while the likelihood estimate runs: it stops at its next evaluation.
void CancelLikelihood(Workspace& ws);

/// The classic report is due: while the likelihood estimate runs it keeps `classicText` and
/// waits (true); otherwise false.
bool HoldReportForLikelihood(Workspace& ws, const std::string& classicText);

/// Whether the choice between the two estimates can be made now: a sound likelihood estimate
/// of this area, and no estimation on its way.
bool EstimateChoiceAvailable(const Workspace& ws);

/// The radio items "Fortsätt från ...": puts that estimate's settings into the controls and
/// restarts the replay with them.
void ChooseEstimateSource(Workspace& ws, EstimateSource source);

/// The likelihood estimate the session continues from, when it continues from one; nothing
/// when it continues from the classic estimate. The outlook starts from it.
std::optional<LikelihoodEstimate> ChosenLikelihoodEstimate(const Workspace& ws);

} // namespace ravik
