#pragma once

#include <cstdint>

namespace ravik {

/// State of the population estimation that other subsystems read or store.
struct CalibrationState
{
    std::int32_t SiteQualityPercent = 100; // site-quality adjustment, per cent
    std::int32_t DensityAdjust = 0;        // adjustment of the starting density
    double CapacityTrend = 0;
    double FitSimulatedSum = 0; // sum of the simulated summer densities over the fit window
    double Modelfit = 0;        // combined fit of the latest replay to the area's statistics
};

} // namespace ravik
