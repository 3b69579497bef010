#pragma once

#include "store/Records.h"

namespace ravik::server {

/// What a calibration must hold to be stored and handed out: the ranges of the model's start
/// density (Trk_density / 10) and carrying-capacity (Trk_barkraftovrig) controls, a trend of at
/// most 15 capacity units a year either way.
CalibrationBounds HonestCalibrationBounds();

} // namespace ravik::server
