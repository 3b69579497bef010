/*
 * Decides one tick of the base estimation: done when both rounded results hit their targets,
 * otherwise one density or capacity step chosen by the first matching case.
 */
#include "calibration/BaseEstimationStep.h"

#include "core/Rounding.h"

namespace ravik {

BaseStep BaseEstimationStep(double H, int h, double R, int r)
{
    BaseStep s;
    if (Round(H) == h && Round(R) == r) {
        s.done = true;
        return s;
    }
    if (H < h && R > r)
        s.densityStep = 1;
    else if (R > r)
        s.capacityStep = R - r <= 2 ? -1 : -3;
    else if (H > h)
        s.densityStep = H - h > 2 || R - r < -2 ? -3 : -1;
    else if (R < r)
        s.capacityStep = r - R > 2 ? 3 : 1;
    return s;
}

} // namespace ravik
