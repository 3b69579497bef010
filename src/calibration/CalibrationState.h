#pragma once

#include <cstdint>

#include "calibration/EstimationLoop.h"
#include "calibration/FitStatistics.h"

namespace ravik {

/// What an upload of a calibration reports about the replay it came from: the capacity and the
/// target density when the replay's hunting started, and the capacity trend it ran with.
struct ReplaySettings
{
    double HuntStartCapacity = 0;
    double HuntStartTargetDensity = 0;
    double CapacityTrend = 0;
};

/// State of the population estimation that other subsystems read or store.
struct CalibrationState
{
    std::int32_t SiteQualityPercent = 100; // site-quality adjustment, per cent
    std::int32_t DensityAdjust = 0;        // adjustment of the starting density
    double CapacityTrend = 0;
    double FitSimulatedSum = 0; // sum of the simulated summer densities over the fit window
    double Modelfit = 0;        // combined fit of the latest replay to the area's statistics

    /// The fit statistics of the latest replay (its Modelfit is `Modelfit` above).
    FitResults fit;
    /// The series the fit reads, one value per replayed year, kept beside the charts.
    FitSeries series;
    /// The bookkeeping of the estimation in progress (or the last one).
    EstimationState estimation;
    /// The settings of the replay that gave the best fit, for the upload at the end.
    ReplaySettings bestReplay;
    /// The best fit uploaded during this estimation (uploads of lesser fits are not sent).
    double BestUploadedFit = 0;
    /// The latest replay of an estimation shot the population out before its last year.
    bool ShotOutReplay = false;
    /// Ticks of the base estimation in progress (1 at its start).
    std::int32_t BaseIterations = 1;
    /// Wall-clock seconds (of the session's clock) when the estimation started and ended.
    double EstimationStart = 0;
    double EstimationEnd = 0;
    /// The fit label in the corner of the population chart shows until the first fit.
    bool LSqrrootVisible = true;
};

} // namespace ravik
