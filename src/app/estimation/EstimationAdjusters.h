#pragma once

#include "app/seasons/SeasonDriver.h"

namespace ravik {

class Workspace;

// The adjusters of the page "Område" that the estimation nudges and a person may press: the
// starting density, the site quality and the capacity slope, each restarting the replay; and
// the steps the estimation shares with them.

/// The density adjuster of the page "Område": the up half lowers the target density by one
/// tenth (more calves through density dependence), the down half raises it. Restarts the replay.
void Spin_densityClick(Workspace& ws, int direction);

/// The site-quality adjuster: ±1 % site quality, the carrying capacity by one unit (or along the
/// sweep's capacities with "Använd simulerad älgbonitet"). Restarts the replay.
void Spin_algbonitetClick(Workspace& ws, int direction);

/// The hidden extra capacity slope: a click restarts the replay with its new position.
void UD_LutningClick(Workspace& ws);

/// Puts the best settings of the latest estimation back into the controls and restarts the
/// replay with them, as its finish does.
void ContinueFromClassicEstimate(Workspace& ws);

/// Starts the replay of the history anew 400 ms from now, after a change of its settings.
void StartReplayTimer(Workspace& ws);

/// The reset before a new replay, keeping the charts; during an estimation the replay starts
/// from the sound population.
void ResetForReplay(Workspace& ws, ResetSender sender);

/// The best settings the estimation found, back in the density and capacity controls and the
/// capacity trend.
void RestoreBestSettings(Workspace& ws);

/// The winter density and site quality indicators of the page "Område" (advanced mode) are
/// hidden while an estimation moves them and come back when it ends.
void ShowIndicatorLabels(Workspace& ws, bool shown);

} // namespace ravik
