#include "area/AreaFutures.h"

#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/LikelihoodEstimation.h"
#include "area/AreaEstimate.h"
#include "area/AreaServer.h"
#include "area/AreaSession.h"
#include "shared/ExitStatus.h"

#include <ostream>

namespace ravik::cli {

namespace {

// The area's import, replay and estimate, made once in `session`; the futures copy that state.
// Returns the exit status when it fails.
std::optional<int> estimateArea(CliSession& session, const AreaOptions& o, const CliPlaces& places, std::ostream& err)
{
    const std::optional<int> county = CountyEntryFor(o, err);
    if (!county)
        return ExitUsage;
    // The server (a bundled one started for it) is needed for the import and the estimate only.
    AreaServer server(o, places);
    if (!StartAreaSession(session, server, err))
        return ExitFailure;
    const AreaEstimate estimate = ImportAndEstimate(session, o, *county, err);
    session.ws.serverGet = nullptr; // the futures ask the server nothing
    switch (estimate.status) {
    case AreaEstimate::Status::ImportFailed:
        err << server.importFailure() << "\n";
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

// Continues from Ravik's likelihood estimate of the estimated area. Returns the futures'
// starting ± (from the 95 % interval), or nothing after a complaint on `err`.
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

std::optional<int> EstimateAreaForFutures(CliSession& session, const AreaOptions& o, const CliPlaces& places,
                                          bool likelihood, unsigned threads, double& spread, std::ostream& err)
{
    if (const std::optional<int> failed = estimateArea(session, o, places, err))
        return failed;
    spread = session.ws.calibration.estimation.DensitySpread;
    if (likelihood) {
        const std::optional<double> s = continueFromLikelihood(session.ws, threads, err);
        if (!s)
            return ExitFailure;
        spread = *s;
    }
    return std::nullopt;
}

OutlookStart CopyStart(const Workspace& ws)
{
    return [&ws](Workspace& future, const std::string&) { return future.copyStateFrom(ws); };
}

} // namespace ravik::cli
