#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "shared/CliSession.h"

namespace ravik::cli {

// The replay of an area's history that follows its import or its opening, as `ravik-cli area`
// and `ravik-cli open-area` record and print it.

/// One season of the replay as it ran.
struct ReplayedSeason
{
    int year = 0;
    double SummerTotal = 0, SummerDensity = 0, WinterTotal = 0, WinterDensity = 0, CalvesPerCow = 0,
           SummerBullShare = 0;
    double QuotaBulls = 0, QuotaCows = 0, QuotaCalves = 0;
    double HarvestBulls = 0, HarvestCows = 0, HarvestCalves = 0;
};

/// Records every season of the replay in `replay` as it runs.
void recordReplay(Workspace& ws, std::vector<ReplayedSeason>& replay);

/// Lets the replay run (it follows 400 ms after the model run the area started), saves the
/// area to `saveArea` when one is named and prints the result, as JSON when `json`. Returns the
/// exit status.
int finishReplay(CliSession& session, std::vector<ReplayedSeason>& replay, const std::string& saveArea, bool json,
                 std::ostream& out, std::ostream& err);

} // namespace ravik::cli
