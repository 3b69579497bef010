#pragma once

namespace ravik {

/// What one tick of the base estimation does with the model's latest results: H = 10 ×
/// harvest per 1000 ha and R = 100 × calves per cow against the targets h and r.
struct BaseStep
{
    bool done = false;       // round(H) = h and round(R) = r
    int densityStep = 0;     // change of Trk_density
    int capacityStep = 0;    // change of Trk_barkraftovrig
};

/// The first rule that applies: too little harvest with too many calves raises the density;
/// too many calves lowers the capacity (by 3 when more than 2 over); too much harvest lowers the
/// density (by 3 when more than 2 over, or when the calves are more than 2 under); too few calves
/// raises the capacity (by 3 when more than 2 under); otherwise nothing.
BaseStep BaseEstimationStep(double H, int h, double R, int r);

} // namespace ravik
