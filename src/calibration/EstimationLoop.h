#pragma once

#include <array>
#include <cstdint>

namespace ravik {

/// The bookkeeping of one estimation: the best fit and the settings that gave it, the band of
/// winter densities seen since, the stability count that ends the search, and which setting the
/// next nudge changes.
struct EstimationState
{
    double BestFit = 0;
    double BestDensityPosition = 0;
    double BestCapacityPosition = 0;
    double BestCapacityTrend = 0;
    double DensityLow = 0;
    double DensityHigh = 0;
    double DensitySpread = 0.2;
    /// The winter densities of the last 11 evaluations, newest first.
    std::array<double, 11> DensityHistory{};
    double DensityStdDev = 0;
    double FitAverage = 0;
    std::int32_t StableCount = 0;
    std::int32_t MaxStable = 0;
    std::int32_t IterationLimit = 30;
    bool AlternateStep = true;
    /// Replays evaluated in this estimation (shown to nobody; ravik-cli reports it).
    std::int32_t Evaluations = 0;
    /// Evaluations since the best fit last improved, counted by the stability test or not.
    std::int32_t EvaluationsSinceBest = 0;
    /// After this many evaluations without a new best the estimation finishes even when too few
    /// of them met the stability test (a replay whose slope the nudges cannot reach, with a
    /// control at its end, would otherwise be replayed for ever); 0: no such end.
    std::int32_t EvaluationCap = 4 * 30;
};

/// What a finished replay gives the loop.
struct ReplayEvaluation
{
    double Modelfit = 0;
    double ReprodAVG = 0;
    double SlopeDiff = 0;
    double ReprodDiff = 0;
    double WinterDensity = 0;
    int densityPosition = 0;  // Trk_density
    int capacityPosition = 0; // Trk_barkraftovrig
    double capacityTrend = 0; // CapacityTrend
    double storedR2 = 0;      // Y[b].R2
    double storedError = 0;   // Y[b].Error
    /// The replay shot the population out before its last year: an evaluation with fit 0.
    bool shotOut = false;
};

/// The change the loop makes after an evaluation.
enum class EstimationNudge {
    DensitySpinUp,    // the density spin button's up half: Trk_density − 1
    DensitySpinDown,  // its down half: Trk_density + 1
    CapacityTrend,    // CapacityTrend moved by ±0.4; no new replay
    None,             // nothing changed; no new replay
    SiteQualityUp,    // the site-quality spin button's up half
    SiteQualityDown,  // its down half
    RaiseDensity,     // after a shot-out replay: a larger starting population
    Finish,           // the fit has been stable long enough
};

/// The outcome of one evaluation.
struct EstimationDecision
{
    EstimationNudge nudge = EstimationNudge::None;
    bool newBest = false;
    /// The capacity trend after the nudge (changed only by EstimationNudge::CapacityTrend).
    double capacityTrend = 0;
};

/// The largest yearly change of the carrying capacity the estimation gives the replay.
inline constexpr double MaxCapacityTrend = 15;

/// One evaluation of the loop: the stability count, the best fit with its settings, the density
/// band and history, the shortcut for a good stored calibration (which reads and clears
/// `storedCalibrationApplied`), and the choice of the next nudge or the finish.
EstimationDecision EvaluateReplay(EstimationState& e, const ReplayEvaluation& r, bool& storedCalibrationApplied);

/// The ± of the estimate: max(0.2, (DensityHigh − DensityLow) / (2 × BestFit)), or 0.2 without a fit.
double DensitySpreadOf(const EstimationState& e);

/// The sample standard deviation of the 11 densities of the history.
double DensityHistoryStdDev(const EstimationState& e);

} // namespace ravik
