#pragma once

#include "store/Records.h"
#include "verify/ReplayVerifier.h"

namespace ravik::server {

/// How far a claimed fit may lie above the server's own before the upload is refused: the
/// replay is the program's, so an honest upload claims the server's fit to within rounding.
constexpr double MaxClaimAboveServerFit = 0.1;

/// The smallest density spread the program sends.
constexpr double MinDensitySpread = 0.2;

/// How wide the band of winter densities behind a density spread may be, as a share of the
/// winter density of the server's own replay.
constexpr double MaxDensityBandShare = 0.5;

/// The widest density spread the server's own replay allows a calibration. The program's spread
/// is (highest - lowest winter density seen since its best replay) / (2 × its fit). The server
/// takes that band to be at most MaxDensityBandShare of the replay's own last winter density, so
/// its spread is max(0.2, share × winter density / (2 × the server's fit)).
double ServerDensitySpread(const ReplayedFit& replayed);

/// The server's verdict on an upload that claims `claimed`: verified (served, ranked by the
/// server's fit) or refused with a one-line Swedish reason. A verified upload is served with its
/// own density spread when that lies within ServerDensitySpread (it agrees within the
/// tolerance), else with the server's.
Settlement Judge(const Calibration& claimed, const ReplayedFit& replayed);

} // namespace ravik::server
