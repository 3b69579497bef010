#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "area/AreaEstimate.h"
#include "area/AreaOptions.h"
#include "areadata/AreaRecords.h"
#include "commands/EstimateLikelihood.h"
#include "shared/CliSession.h"

namespace ravik::cli {

// What `ravik-cli estimate` prints: the estimate, its fit and the replay with the best settings,
// as text or as one JSON object.

/// One season of the replay as it ran.
struct ReplayedYear
{
    int year = 0;
    double SummerDensity = 0, WinterDensity = 0;
};

/// The area's yearly record number `index`, or nothing when it has none by that number.
const TStatistics* yearRecord(const Workspace& ws, std::int64_t index);

/// The JSON object of an import that failed: the county, the position and the failure.
std::string importFailureJson(const AreaOptions& o, const std::string& failure);

/// The estimate as one JSON object: the area, its start year, the model's totals and densities,
/// the fit, the settings found, the report, one entry per replayed year, the messages shown,
/// "failure" and, when there is one, the likelihood estimate.
std::string estimateJson(const CliSession& session, const AreaOptions& o, const AreaEstimate& estimate,
                         const std::vector<ReplayedYear>& replay, const std::optional<LikelihoodOutcome>& likelihood);

/// The estimate as lines of text: the area and its start year, the report, the fit, the failure
/// and the likelihood estimate when there are.
void writeEstimateText(std::ostream& out, const Workspace& ws, const AreaEstimate& estimate,
                       const std::optional<LikelihoodOutcome>& likelihood);

} // namespace ravik::cli
