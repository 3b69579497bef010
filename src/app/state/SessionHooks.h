#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/state/ChartState.h"

namespace ravik {

/// Calls from a lower feature folder of the application into a higher one. The folders are
/// layered (state, view, model, seasons, area, estimation and files, session) and a folder
/// includes only those below it; where a lower one must reach a later step, the higher folder
/// installs the step here when the workspace is wired. An empty hook is a subsystem that is not
/// there, and calling it is skipped.
struct SessionHooks
{
    /// After every season of a replay or a hunt, once the charts are drawn and the population
    /// lives: the estimation computes the replay's fit when the replay has reached the area's
    /// last year with a harvest (installed by the estimation).
    std::function<void()> afterSeason;
    /// The likelihood estimate of the area as a band on the population chart, or none
    /// (installed by the likelihood estimation).
    std::function<std::optional<DensityBand>()> densityBand;
    /// The estimation "Skatta älgstam" itself, for the base estimation that hands over to it
    /// (installed by the estimation).
    std::function<void()> startEstimation;
    /// "Avbryt" on the progress panel: stops the estimation, or the likelihood estimate while
    /// the panel shows that (installed by the estimation).
    std::function<void()> cancelEstimation;
    /// The likelihood estimate of the area as it is now, as a line for the area file's sidecar,
    /// or nothing (installed by the likelihood estimation).
    std::function<std::optional<std::string>()> estimateNote;
    /// Takes an estimate back from such a line when an area file is opened; false when the line
    /// is no estimate of that area (installed by the likelihood estimation).
    std::function<bool(const std::string&)> takeEstimateNote;
};

} // namespace ravik
