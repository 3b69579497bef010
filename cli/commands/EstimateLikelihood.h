#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/estimation/LikelihoodEstimation.h"
#include "area/AreaOptions.h"
#include "area/AreaServer.h"
#include "commands/EstimateSurveys.h"

namespace ravik::cli {

// The likelihood estimate of `ravik-cli estimate --method likelihood|both`: a session of its own
// chooses the area as the classic one does, lets its base estimation and replay run without
// the classic estimation, and estimates from that state.

struct LikelihoodOutcome
{
    LikelihoodEstimate estimate;
    /// Where each of the estimate's surveys came from, in their order.
    std::vector<SurveySource> surveySources;
    /// The import and start-year state failed (why on the error stream).
    bool failed = false;
    double wallSeconds = 0;
    double cpuSeconds = 0; // processor time of the whole process during the estimate
};

/// Runs the session for `county` (its entry in the menu) and the options' area and start year,
/// asking `server`, and estimates with `settings` (its threads, options, mortality and surveys).
/// With `serverSurveys` the surveys the server holds for the area are taken too (see
/// CombineSurveys).
LikelihoodOutcome RunLikelihoodSession(const AreaOptions& o, AreaServer& server, int county,
                                       const LikelihoodEstimateSettings& settings, bool serverSurveys,
                                       std::ostream& err);

/// The likelihood estimate as the JSON object's members: WinterDensity, SummerDensity,
/// interval80 and interval95 ([low, high] winter density of the last replayed year), the summer
/// intervals, the settings with the fitted mortality, the surveys with their residuals and
/// sources, warnings and evaluations.
std::string LikelihoodJson(const LikelihoodOutcome& l);

/// The estimate as lines of text.
std::string LikelihoodText(const LikelihoodOutcome& l);

} // namespace ravik::cli
