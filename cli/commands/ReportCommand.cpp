/*
 * Builds the area report from the command line. The output path and county are checked first. A
 * likelihood estimate, when asked for, runs in a session of its own. The classic estimate then
 * runs in a second session with the same seed, and the likelihood result is attached to that
 * workspace. The outlook and the optional plan are run into an OutlookPage. AreaReport turns the
 * workspace and that page into a document that WriteReport saves. Each failure prints a message
 * and returns an exit status before anything is written.
 */
#include "commands/ReportCommand.h"

#include "app/estimation/LikelihoodStatus.h"
#include "app/estimation/LikelihoodView.h"
#include "app/state/Workspace.h"
#include "app/view/YearCharts.h"
#include "area/AreaEstimate.h"
#include "area/AreaFutures.h"
#include "area/AreaServer.h"
#include "area/AreaSession.h"
#include "commands/EstimateLikelihood.h"
#include "commands/ReportArguments.h"
#include "core/NumberFormat.h"
#include "outlook/OutlookFields.h"
#include "outlook/OutlookView.h"
#include "outlook/PlanView.h"
#include "report/AreaReport.h"
#include "shared/CliSession.h"
#include "shared/ExitStatus.h"

#include <chrono>
#include <memory>
#include <ostream>

namespace ravik::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since start on the steady clock, which system clock changes cannot move.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The classic estimate in `session`, as `estimate` makes it; the exit status when it fails.
std::optional<int> estimateArea(CliSession& session, const ReportArgs& r, AreaServer& server, int county,
                                std::ostream& err)
{
    // Failure results map to exit codes: a missing start year gives ExitUsage, while a failed
    // session start, import or estimate, or a problem found by ReportProblem, gives ExitFailure.
    if (!StartAreaSession(session, server, err))
        return ExitFailure;
    const AreaEstimate estimate = ImportAndEstimate(session, r.area, county, err);
    if (estimate.status == AreaEstimate::Status::ImportFailed) {
        err << server.importFailure() << "\n";
        return ExitFailure;
    }
    if (estimate.status == AreaEstimate::Status::NoSuchStartYear)
        return ExitUsage;
    if (estimate.failure) {
        err << "Skattningen av området misslyckades: " << *estimate.failure << "\nIngen rapport skrevs.\n";
        return ExitFailure;
    }
    if (const std::optional<std::string> problem = ReportProblem(session.ws)) {
        err << *problem << "\nIngen rapport skrevs.\n";
        return ExitFailure;
    }
    return std::nullopt;
}

// The likelihood estimate made in a session of its own (as `estimate` makes it) becomes the
// session's, as when the window's estimate finishes with it.
void attachLikelihood(Workspace& ws, const LikelihoodOutcome& l)
{
    // The estimate is copied into a shared const object and marked finished, under the owner of
    // the current estimate.
    ws.likelihood.estimate = std::make_shared<const LikelihoodEstimate>(l.estimate);
    ws.likelihood.owner = CurrentEstimateOwner(ws);
    ws.likelihood.run.outcome = LikelihoodRun::Outcome::Finished;
    DrawDensityBand(ws, LikelihoodBand(ws)); // its intervals on the population chart, as the window draws them
}

// The surveys the likelihood estimate takes stand in the report's table and on its chart too: the
// command line's own, and the data server's unless they were left out.
void takeSurveys(Workspace& ws, const ReportArgs& r)
{
    // Server surveys are cleared only with --no-server-surveys, and the command line's surveys are
    // appended after any that remain, so the markers match what the likelihood estimate used.
    if (r.noServerSurveys)
        ws.surveys.server.clear();
    ws.surveys.own.insert(ws.surveys.own.end(), r.likelihood.surveys.begin(), r.likelihood.surveys.end());
    DrawSurveyMarkers(ws);
}

// The outlook and the plan from the estimated area, as `outlook --area` and `plan --area` run
// them, into the page a report reads; the exit status when the model fails.
std::optional<int> runFutures(const Workspace& ws, const ReportArgs& r, OutlookPage& page, std::ostream& err)
{
    // The density spread comes from the workspace's calibration and overrides the spread in both
    // the outlook's and the plan's settings.
    const double spread = ws.calibration.estimation.DensitySpread;
    OutlookRequest request;
    request.choices = r.outlook.alternatives;
    // Alternatives are numbered 0 to n-1 in the order they were given.
    for (std::size_t a = 0; a < request.choices.size(); ++a)
        request.alternatives.push_back(static_cast<int>(a));
    request.settings = r.outlook.settings;
    request.settings.densitySpread = spread;
    request.firstYear = OutlookFirstYear(ws);
    // The outlook and the plan each run on their own copy of the start, so the workspace is never
    // changed by them.
    const std::optional<OutlookResult> outlook = RunOutlook(CopyStart(ws), request.choices, request.settings);
    if (!outlook) {
        err << "Modellen blev inte klar; prognosen kunde inte beräknas. Ingen rapport skrevs.\n";
        return ExitFailure;
    }
    OutlookFinish(page, request, outlook);
    if (!r.plan)
        return std::nullopt;
    PlanRequest plan{r.plan->settings, OutlookFirstYear(ws)};
    plan.settings.densitySpread = spread;
    plan.settings.base = PlanBaseFrom(ws);
    const std::optional<PlanResult> result = RunPlan(CopyStart(ws), plan.settings);
    // A false result from PlanFinish leaves the reason in page.plan.status, which is printed.
    if (!PlanFinish(page, plan, result)) {
        err << page.plan.status << " Ingen rapport skrevs.\n";
        return ExitFailure;
    }
    return std::nullopt;
}

ReportInputs inputsOf(const CliSession& session, const ReportArgs& r, const AreaServer& server,
                      const OutlookPage& page)
{
    ReportInputs in;
    // RAVIK_VERSION is a macro that must be defined when this file is built.
    in.version = RAVIK_VERSION;
    const Date today = session.clock.today();
    in.date = ReportDate(today.year, today.month, today.day);
    in.server = server.url();
    // The area is written as county/position, for example "12/3".
    in.areaArgument = std::to_string(r.area.county) + "/" + std::to_string(r.area.position);
    in.seed = r.area.seed;
    // The inputs keep a pointer to page, so page must outlive every use of these inputs; in
    // runReport both stay in the same scope.
    in.outlook = &page;
    return in;
}

} // namespace

int runReport(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err)
{
    std::optional<ReportArgs> r = parseReportArgs(args, out, err);
    if (!r)
        return ExitUsage;
    if (r->help)
        return ExitOk;
    // The path is checked before any estimation, so a folder that cannot be written in costs no
    // model run.
    if (const std::optional<std::string> problem = ReportPathProblem(r->out)) {
        err << *problem << "\n";
        return ExitFailure;
    }
    const std::optional<int> county = CountyEntryFor(r->area, err);
    if (!county)
        return ExitUsage;
    const Clock::time_point start = Clock::now();
    AreaServer server(r->area, places);
    std::optional<LikelihoodOutcome> likelihood;
    // Any method other than classic runs the likelihood estimate first; a failed run ends the
    // command before the classic estimate starts.
    if (r->method != EstimateMethod::Classic) {
        LikelihoodEstimateSettings settings = r->likelihood;
        settings.threads = r->threads;
        likelihood = RunLikelihoodSession(r->area, server, *county, settings, !r->noServerSurveys, err);
        if (likelihood->failed)
            return ExitFailure;
    }
    CliSession session(r->area.seed);
    if (const std::optional<int> failed = estimateArea(session, *r, server, *county, err))
        return *failed;
    Workspace& ws = session.ws;
    // Clearing serverGet keeps the outlook and the plan from asking the server anything.
    ws.serverGet = nullptr; // the futures ask the server nothing
    takeSurveys(ws, *r);
    // A likelihood estimate that did not come out ok is not attached, and the report goes on with
    // the classic estimate alone.
    if (likelihood && likelihood->estimate.ok)
        attachLikelihood(ws, *likelihood);
    // The estimate time includes the likelihood run; futures is the total time since start minus
    // this value.
    const double estimated = secondsSince(start);
    OutlookPage page;
    if (const std::optional<int> failed = runFutures(ws, *r, page, err))
        return *failed;
    const double futures = secondsSince(start) - estimated;
    const Clock::time_point writeStart = Clock::now();
    const ReportDocument doc = AreaReport(ws, inputsOf(session, *r, server, page));
    if (const std::optional<std::string> problem = WriteReport(doc, r->out, r->format)) {
        err << *problem << "\n";
        return ExitFailure;
    }
    out << "Rapporten sparades som " << r->out << "\n"
        << "Tid: skattning " << F4(estimated, 2) << " s, prognos och plan " << F4(futures, 2) << " s, rapporten "
        << F4(secondsSince(writeStart), 2) << " s\n";
    return ExitOk;
}

} // namespace ravik::cli
