/*
 * Runs the outlook command. It parses the arguments, seeds a CLI session, and chooses how each
 * future starts: either a fresh first start followed by the --set moves, or a copy of an area
 * workspace estimated once. RunOutlook then runs every alternative. Wall and CPU seconds are
 * measured around that call, and the result is printed as JSON or as a text table.
 */
#include "commands/OutlookCommand.h"

#include "app/session/FormShow.h"
#include "app/state/Workspace.h"
#include "area/AreaFutures.h"
#include "commands/OutlookArguments.h"
#include "commands/OutlookReport.h"
#include "outlook/OutlookEngine.h"
#include "shared/CliSession.h"
#include "shared/ExitStatus.h"
#include "storage/FolderSetup.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <ostream>
#include <utility>

namespace ravik::cli {

namespace {

// Every future starts as the program does at its first start, in the worker's own folder, and
// moves the controls as a person would, each change followed by its run.
OutlookStart firstStart(const std::vector<ControlChange>& changes)
{
    // The changes are captured by value, so the callback still holds them after firstStart returns
    // and can run once per future.
    return [changes](Workspace& ws, const std::string& folder) {
        // The worker's folder serves all three folder roles.
        FirstStart(ws, FolderEnvironment{folder, folder, folder});
        // A run that does not settle, whether after the first start or after any change, ends this
        // future's start with false.
        if (!ws.runUntilSettled())
            return false;
        for (const ControlChange& change : changes) {
            ws.controls.userSet(change.id, change.position);
            if (!ws.runUntilSettled())
                return false;
        }
        return true;
    };
}

} // namespace

int runOutlook(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err)
{
    std::optional<OutlookArgs> o = parseOutlookArgs(args, out, err);
    if (!o)
        return ExitUsage;
    if (o->help)
        return ExitOk;
    OutlookSettings& settings = o->settings;

    CliSession session(settings.seed);
    OutlookStart start = firstStart(o->changes);
    if (o->area) {
        // A returned status means the import or estimate failed, and that status becomes the exit
        // code; an empty result means the workspace is ready.
        if (const std::optional<int> failed = EstimateAreaForFutures(session, *o->area, places, o->likelihood,
                                                                     settings.threads, settings.densitySpread, err))
            return *failed;
        // The estimated workspace replaces the first-start callback as the starting point.
        start = CopyStart(session.ws);
    }

    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    const std::optional<OutlookResult> result = RunOutlook(start, o->alternatives, settings);
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!result) {
        err << "Modellen blev inte klar.\n";
        return ExitFailure;
    }
    if (o->json) {
        // The start object is written only with --area; otherwise an empty string tells
        // outlookJson to leave it out.
        const std::string startJson =
            o->area ? outlookStartJson(session.ws, settings.densitySpread, o->likelihood) : std::string();
        out << outlookJson(*result, settings, startJson, wall, cpu);
    } else {
        writeOutlookText(out, *result, settings.densitySpread, wall);
    }
    return ExitOk;
}

} // namespace ravik::cli
