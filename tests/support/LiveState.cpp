/*
 * Bundles the live blocks into the two state types, in the order those types take them.
 */
#include "support/LiveState.h"

namespace ravik::test {

YearDataState LiveState::state()
{
    return {model, hunt, targets, calibration, header, saved};
}

AreaFileState LiveState::areaState(std::vector<TStatistics>& years)
{
    return {model, hunt, targets, calibration, header, saved, years};
}

} // namespace ravik::test
