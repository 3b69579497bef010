#include "seed/Settling.h"

#include "seed/AreaModel.h"
#include "seed/TrafficKills.h"

#include <algorithm>

namespace ravik::cli::seed {

namespace {

constexpr int SpinUpYears = 120;

/// One year of the settling runs, with the traffic kills the area can expect.
bool settlingYear(ModelState& m, double harvestRate, double bullShare, double trafficRate)
{
    const TrafficKills k = expectedTraffic(m, trafficRate);
    trafficBeforeTheYear(m, k);
    if (!stepYear(m, harvestRate, bullShare))
        return false;
    trafficAfterTheYear(m, k);
    return true;
}

/// Winter density after many years at a constant harvest rate, or -1 when the model failed.
double settledDensity(ModelState m, double rate, const AreaPlan& p)
{
    for (int y = 0; y < SpinUpYears; ++y)
        if (!settlingYear(m, rate, p.bullHarvestShare, p.trafficRate))
            return -1;
    return m.WinterDensity;
}

} // namespace

double settleArea(ModelState& m, const AreaPlan& p, double density)
{
    const double unharvested = settledDensity(m, 0, p);
    const double target = unharvested > 0 ? std::min(density, 0.8 * unharvested) : density;
    double lo = 0, hi = MaxHarvestRate;
    for (int i = 0; i < 24; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (settledDensity(m, mid, p) > target)
            lo = mid;
        else
            hi = mid;
    }
    const double rate = 0.5 * (lo + hi);
    for (int y = 0; y < SpinUpYears; ++y)
        settlingYear(m, rate, p.bullHarvestShare, p.trafficRate);
    return rate;
}

} // namespace ravik::cli::seed
