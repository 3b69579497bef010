#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/estimation/TrialReplay.h"
#include "calibration/CapacityCourse.h"
#include "calibration/LikelihoodSearch.h"
#include "calibration/PopulationSurvey.h"

namespace ravik {

class Workspace;

// Ravik's own estimate of an area's population: the likelihood of the area's observations
// given replays of its history, maximised over the starting density, the carrying capacity and
// its trend, with intervals of the last replayed year's density from the likelihood's profile.
// It starts where the classic estimation ended, from the classic's best settings, and changes
// nothing of the classic's state.

/// How far the adults' mortality may be fitted below and above the area's own when it is fitted.
inline constexpr int FittedAdultMortalityBelow = 1, FittedAdultMortalityAbove = 4;

/// Which replay the likelihood's trials run: the likelihood's own (a settle of the yearly model
/// and the seasons without random numbers, src/calibration/HistoryReplay) or the window's (its
/// model run and its seasons with the hunt, in a workspace per trial).
enum class LikelihoodReplay
{
    Deterministic,
    Window,
};

/// The step of the positions the likelihood's own replay is searched in (it takes any value).
inline constexpr double DeterministicPositionResolution = 0.01;

struct LikelihoodEstimateSettings
{
    LikelihoodReplay replay = LikelihoodReplay::Window;
    /// With the likelihood's own replay: the capacity's course may bend as a random walk (its
    /// standard deviation a year; 0: a straight course).
    CapacityCourseSettings course;
    /// Worker threads; 0: one per core.
    unsigned threads = 0;
    LikelihoodOptions options;
    /// The mortality the replays start from (-1 for a part: as imported), and how far below and
    /// above it the adults' mortality may be fitted, in whole percentage points (both 0: fixed).
    /// Fixed by default: on the realistic set fitting it made the estimate no better
    /// (docs/accuracy.md); FittedAdultMortality* is the range `--fit-mortality` opens.
    MortalitySetting mortality;
    int adultMortalityBelow = 0, adultMortalityAbove = 0;
    /// A capacity trend to keep fixed instead of fitting it (for measurements with a known truth).
    bool fixedTrend = false;
    double trend = 0;
    /// Population surveys of the area, taken into the likelihood (those outside the replayed
    /// years are reported unused).
    std::vector<PopulationSurvey> surveys;
    const std::atomic<bool>* cancel = nullptr;
    LikelihoodProgress progress;
    /// The search's sizes and interval cutoffs (its threads, options, cancel and progress are
    /// the fields above).
    LikelihoodSearchSettings search;
};

/// A survey as the estimate used it: the best replay's winter density of its year and the
/// residual log(survey / replay) in units of the survey's log-normal standard deviation.
struct SurveyResult
{
    PopulationSurvey survey;
    bool used = false;
    double replayDensity = 0;
    double residual = 0;
};

struct LikelihoodEstimate
{
    bool ok = false;
    LikelihoodFit fit;
    std::vector<std::string> warnings;
    /// The best settings as the controls take them.
    int densityPosition = 0;
    int capacityPosition = 0;
    double capacityTrend = 0;
    /// The mortality of the best replay.
    MortalitySetting mortality;
    std::vector<SurveyResult> surveys;
    /// The last replayed year's densities of the best replay, and its calendar year.
    double winterDensity = 0;
    double summerDensity = 0;
    int lastYear = 0;
};

/// Estimates from `saved`: a workspace with an area, its start year chosen and its estimation
/// done; the search starts from its density, capacity and trend (the classic's best, in the
/// window and in ravik-cli). `saved` is only read (and may be read by other threads meanwhile).
/// Blocks until done or cancelled.
LikelihoodEstimate EstimateByLikelihood(const Workspace& saved, const LikelihoodEstimateSettings& settings);

/// Puts the estimate's settings into the controls and restarts the replay with them, as the
/// classic estimation does with its best settings at its finish.
void ApplyLikelihoodEstimate(Workspace& ws, const LikelihoodEstimate& estimate);

} // namespace ravik
