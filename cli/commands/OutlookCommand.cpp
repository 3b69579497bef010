#include "commands/OutlookCommand.h"

#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/LikelihoodEstimation.h"
#include "app/session/FormShow.h"
#include "app/state/Workspace.h"
#include "area/AreaEstimate.h"
#include "area/AreaSession.h"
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
    return [changes](Workspace& ws, const std::string& folder) {
        FirstStart(ws, FolderEnvironment{folder, folder, folder});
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

// The area's import, replay and estimate, made once in `session`; the futures copy that state.
// Returns the exit status when it fails.
std::optional<int> estimateArea(CliSession& session, const AreaOptions& o, std::ostream& err)
{
    const std::optional<int> county = CountyEntryFor(o, err);
    if (!county)
        return ExitUsage;
    ServerClient client(o.server);
    if (!StartAreaSession(session, client, err))
        return ExitFailure;
    const AreaEstimate estimate = ImportAndEstimate(session, o, *county, err);
    session.ws.serverGet = nullptr; // the futures ask the server nothing
    switch (estimate.status) {
    case AreaEstimate::Status::ImportFailed:
        err << AreaImportFailure << "\n";
        return ExitFailure;
    case AreaEstimate::Status::NoSuchStartYear:
        return ExitUsage;
    case AreaEstimate::Status::Done:
        break;
    }
    if (estimate.failure) {
        err << "Skattningen av området misslyckades: " << *estimate.failure << "\n";
        return ExitFailure;
    }
    return std::nullopt;
}

// Continues from Ravik's likelihood estimate of the estimated area, as the window's choice
// "Fortsätt från Ravik:s sannolikhetsskattning" does. Returns the futures' starting ± (from the
// 95 % interval), or nothing after a complaint on `err`.
std::optional<double> continueFromLikelihood(Workspace& ws, unsigned threads, std::ostream& err)
{
    LikelihoodEstimateSettings settings;
    settings.threads = threads;
    const LikelihoodEstimate e = EstimateByLikelihood(ws, settings);
    if (!e.ok) {
        err << "Ravik:s sannolikhetsskattning gav ingen skattning av området.\n";
        return std::nullopt;
    }
    ApplyLikelihoodEstimate(ws, e);
    ws.timers.runWhile([&ws] { return EstimationChainBusy(ws); }, ws.timers.now() + 60 * 1000);
    return (e.fit.winter95.high - e.fit.winter95.low) / 1.96;
}

} // namespace

int runOutlook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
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
        if (const std::optional<int> failed = estimateArea(session, *o->area, err))
            return *failed;
        settings.densitySpread = session.ws.calibration.estimation.DensitySpread;
        if (o->likelihood) {
            const std::optional<double> spread = continueFromLikelihood(session.ws, settings.threads, err);
            if (!spread)
                return ExitFailure;
            settings.densitySpread = *spread;
        }
        start = [&ws = std::as_const(session.ws)](Workspace& future, const std::string&) {
            return future.copyStateFrom(ws);
        };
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
        const std::string startJson =
            o->area ? outlookStartJson(session.ws, settings.densitySpread, o->likelihood) : std::string();
        out << outlookJson(*result, settings, startJson, wall, cpu);
    } else {
        writeOutlookText(out, *result, settings.densitySpread, wall);
    }
    return ExitOk;
}

} // namespace ravik::cli
