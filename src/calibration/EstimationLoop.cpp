/*
 * Keeps the bookkeeping after each finished replay of an estimation. EvaluateReplay counts the
 * evaluation and tracks the best fit with its settings. It also keeps the band and history of
 * winter densities and then picks the next nudge or Finish. The caller carries the estimation
 * state and the stored-calibration flag between calls, and the flag is cleared on every call.
 */
#include "calibration/EstimationLoop.h"

#include "calibration/FitStatistics.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// The shortcut applies when a stored calibration has just been applied and the replay beats 92 %
// of its stored R² and 0.8. StableCount then jumps so that only 15 evaluations remain.
constexpr double ShortcutShare = 0.92; // of the stored fit
constexpr double ShortcutFit = 0.8;
constexpr int ShortcutRemaining = 15;  // counted evaluations left after the shortcut
constexpr double TrendStep = 0.4;

bool stable(const ReplayEvaluation& r)
{
    return std::abs(r.ReprodAVG) < 1 && std::abs(r.SlopeDiff) < 0.5;
}

void recordDensity(EstimationState& e, double density)
{
    e.DensityLow = std::min(e.DensityLow, density);
    e.DensityHigh = std::max(e.DensityHigh, density);
    // Shifts the history one place toward the old end, dropping the oldest, so index 0 always
    // holds the newest density.
    std::copy_backward(e.DensityHistory.begin(), e.DensityHistory.end() - 1, e.DensityHistory.end());
    e.DensityHistory[0] = density;
}

EstimationNudge chooseNudge(EstimationState& e, const ReplayEvaluation& r, double& trend)
{
    // Nudges alternate with a site-quality step. A slope difference of −0.4 or less forces another
    // site-quality step even when a density or trend step is due.
    if (e.AlternateStep && r.SlopeDiff > -0.4) {
        e.AlternateStep = false;
        // A lower density raises the reproduction through density dependence.
        if (std::abs(r.ReprodAVG) > 0.05)
            return r.ReprodAVG < 0 ? EstimationNudge::DensitySpinUp : EstimationNudge::DensitySpinDown;
        if (std::abs(r.SlopeDiff) < 0.2) {
            // A falling simulated reproduction slope (ReprodDiff < 0) raises the trend by 0.4,
            // otherwise it is lowered by 0.4, always within ±MaxCapacityTrend.
            trend = std::clamp(trend + (r.ReprodDiff < 0 ? TrendStep : -TrendStep), -MaxCapacityTrend,
                               MaxCapacityTrend);
            return EstimationNudge::CapacityTrend;
        }
        return EstimationNudge::None;
    }
    e.AlternateStep = true;
    return r.SlopeDiff < 0 ? EstimationNudge::SiteQualityUp : EstimationNudge::SiteQualityDown;
}

bool capReached(const EstimationState& e)
{
    // A cap of 0 disables this end.
    return e.EvaluationCap > 0 && e.EvaluationsSinceBest >= e.EvaluationCap;
}

} // namespace

double DensitySpreadOf(const EstimationState& e)
{
    // For example, High 12, Low 10 and BestFit 0.8 give 2 / 1.6 = 1.25, never below 0.2.
    return e.BestFit > 0 ? std::max(0.2, (e.DensityHigh - e.DensityLow) / (2 * e.BestFit)) : 0.2;
}

double DensityHistoryStdDev(const EstimationState& e)
{
    return SampleStdDev(e.DensityHistory);
}

EstimationDecision EvaluateReplay(EstimationState& e, const ReplayEvaluation& r, bool& storedCalibrationApplied)
{
    EstimationDecision d;
    d.capacityTrend = r.capacityTrend;
    e.Evaluations += 1;
    e.EvaluationsSinceBest += 1;

    if (r.shotOut) {
        // A replay that shot the population out says the start was too small for the harvest:
        // it counts as an evaluation without fit and the next one starts larger.
        e.StableCount += 1;
        e.MaxStable = std::max(e.MaxStable, e.StableCount);
        e.FitAverage = 9 * e.FitAverage / 10;
        storedCalibrationApplied = false;
        d.nudge = e.StableCount < e.IterationLimit && !capReached(e) ? EstimationNudge::RaiseDensity
                                                                      : EstimationNudge::Finish;
        return d;
    }

    if (stable(r))
        e.StableCount += 1;
    e.MaxStable = std::max(e.MaxStable, e.StableCount);

    // Only a strictly better fit resets both counters and collapses the density band to this
    // replay's density.
    if (e.BestFit < r.Modelfit) {
        d.newBest = true;
        e.StableCount = 0;
        e.EvaluationsSinceBest = 0;
        e.BestDensityPosition = r.densityPosition;
        e.BestCapacityPosition = r.capacityPosition;
        e.BestCapacityTrend = r.capacityTrend;
        e.DensityLow = e.DensityHigh = r.WinterDensity;
    }
    recordDensity(e, r.WinterDensity);
    e.BestFit = std::max(e.BestFit, r.Modelfit);
    e.FitAverage = (9 * e.FitAverage + r.Modelfit) / 10;

    // The shortcut is checked after the best fit is updated and overrides the band with the stored
    // error.
    if (r.Modelfit > ShortcutShare * r.storedR2 && storedCalibrationApplied && r.Modelfit > ShortcutFit) {
        e.StableCount = e.IterationLimit - ShortcutRemaining;
        e.DensityLow = r.WinterDensity - r.storedR2 * r.storedError;
        e.DensityHigh = r.WinterDensity + r.storedR2 * r.storedError;
        e.DensitySpread = r.storedError;
    }
    storedCalibrationApplied = false;

    if (e.StableCount < e.IterationLimit && !capReached(e)) {
        d.nudge = chooseNudge(e, r, d.capacityTrend);
        return d;
    }
    d.nudge = EstimationNudge::Finish;
    return d;
}

} // namespace ravik
