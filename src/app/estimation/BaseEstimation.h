#pragma once

#include <cstdint>

namespace ravik {

class Workspace;

// The base estimation "Beräkna älgstam": the target density and the carrying capacity are moved
// one step per 20 ms tick until the model run yields the area's average harvest and calves per
// cow; and the hidden sweep that runs it for every start year and derives the capacity trend.

inline constexpr const char* BaseEstimationGaveUp = "Lyckades inte beräkna vinterstammen. Svåra ingångsvärden.";
inline constexpr const char* BaseEstimationFailure = "Fel då populationen itereras.";
inline constexpr int BaseIterationLimit = 400;

/// The button "Beräkna älgstam": starts the base estimation.
void KalibClick(Workspace& ws);

/// One tick of the base estimation (every 20 ms while it runs).
void BaseEstimationTick(Workspace& ws);

/// One step of the start-year sweep (a one-shot timer started by the end of a base estimation).
void SweepStep(Workspace& ws);

/// Whether the base estimation is running.
bool BaseEstimationRunning(const Workspace& ws);

/// 100 × (calf summer + winter mortality) + cow and bull mortality, rounded.
std::int32_t CurrentMortalitySignature(const Workspace& ws);

/// Registers the timers and the button. Called once by the calibration's wiring.
void WireBaseEstimation(Workspace& ws);

} // namespace ravik
