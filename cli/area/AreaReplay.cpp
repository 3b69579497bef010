/*
 * Records and prints the replay of an area's history. recordReplay must be called before the
 * replay runs: it installs a seasonRun callback that copies the model's and targets' figures into
 * `replay` after each season. finishReplay drives the virtual timers until the replay and run
 * timers stop, then removes the callback, saves the area if asked, and prints the result. `replay`
 * must stay alive until finishReplay has cleared the callback.
 */
#include "area/AreaReplay.h"

#include "app/files/AreaFiles.h"
#include "app/state/Workspace.h"
#include "area/AreaReport.h"
#include "shared/ExitStatus.h"

#include <cstdint>
#include <optional>
#include <ostream>

namespace ravik::cli {

void recordReplay(Workspace& ws, std::vector<ReplayedSeason>& replay)
{
    ws.seasonRun = [&ws, &replay] {
        const ModelState& m = ws.model;
        const TargetSet& t = ws.targets;
        ReplayedSeason r;
        // Example: StartYearIndex 3 and SeasonIndex 1 give AreaYears[3]; an index outside
        // AreaYears leaves the year at 0. 64-bit arithmetic keeps the sum from overflowing.
        const std::int64_t index = std::int64_t{ws.area.StartYearIndex} + ws.hunt.SeasonIndex - 1;
        if (index >= 0 && index < static_cast<std::int64_t>(ws.area.AreaYears.size()))
            r.year = ws.area.AreaYears[static_cast<std::size_t>(index)].year;
        r.SummerTotal = m.SummerTotal;
        r.SummerDensity = m.SummerDensity;
        r.WinterTotal = m.WinterTotal;
        r.WinterDensity = m.WinterDensity;
        r.CalvesPerCow = m.CalvesPerCow;
        r.SummerBullShare = m.SummerBullShare;
        r.QuotaBulls = t.QuotaBulls;
        r.QuotaCows = t.QuotaCows;
        r.QuotaCalves = t.QuotaCalves;
        r.HarvestBulls = m.HarvestBulls;
        r.HarvestCows = m.HarvestCows;
        r.HarvestCalves = m.HarvestCalves;
        replay.push_back(r);
    };
}

// Lets the replay run (it follows 400 ms after the model run the area started), saves the
// area when asked and prints the result.
int finishReplay(CliSession& session, std::vector<ReplayedSeason>& replay, const std::string& saveArea, bool json,
                 std::ostream& out, std::ostream& err)
{
    Workspace& ws = session.ws;
    const std::int64_t limit = ws.timers.now() + 60000;
    // Stops as soon as neither timer is enabled, or after 60 seconds of virtual time.
    ws.timers.runWhile([&ws] { return ws.timers.enabled(ws.replayTimer) || ws.timers.enabled(ws.runTimer); }, limit);
    // The callback holds `replay` by reference, so it must not outlive this call.
    ws.seasonRun = nullptr;
    if (!saveArea.empty() && !SaveAreaFileOf(ws, saveArea)) {
        err << AreaFileSaveFailed << "\n";
        return ExitFailure;
    }
    out << (json ? areaResultJson(ws, replay, std::nullopt) : areaSummary(ws, replay));
    return ExitOk;
}

} // namespace ravik::cli
