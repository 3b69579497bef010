#include "uploads/HonestCalibration.h"

#include "model/Controls.h"

namespace ravik::server {

namespace {

constexpr double MaxCapacityTrend = 15;

} // namespace

CalibrationBounds HonestCalibrationBounds()
{
    const ControlInfo& density = Controls::info(ControlId::Trk_density);
    const ControlInfo& capacity = Controls::info(ControlId::Trk_barkraftovrig);
    // The start density sets Trk_density to ten times its value.
    return {density.min / 10.0, density.max / 10.0, capacity.min, capacity.max, -MaxCapacityTrend, MaxCapacityTrend};
}

} // namespace ravik::server
