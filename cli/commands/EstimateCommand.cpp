#include "commands/EstimateCommand.h"

#include "app/area/AreaImport.h"
#include "app/files/AreaFiles.h"
#include "app/state/Workspace.h"
#include "area/AreaEstimate.h"
#include "area/AreaOptions.h"
#include "area/AreaSession.h"
#include "area/AreaServer.h"
#include "commands/EstimateLikelihood.h"
#include "commands/EstimateReport.h"
#include "commands/LikelihoodArguments.h"
#include "shared/ArgumentParsing.h"
#include "shared/CliSession.h"
#include "shared/ExitStatus.h"

#include <cstddef>
#include <optional>
#include <ostream>

namespace ravik::cli {

namespace {

const char* const UsageHead =
    "Användning: ravik-cli estimate --area LÄN/PLATS [--server URL] [--start-year ÅR] [--seed N]\n"
    "                               [--as-written] [--method classic|likelihood|both] [--threads N]\n"
    "                               [--survey ÅR:TÄTHET:CV[:METOD]]... [--no-server-surveys]\n"
    "                               [--json] [--save-area FIL]\n"
    "  Väljer ett förvaltningsområde som menyn \"Område\" gör och låter programmet skatta älgstammen:\n"
    "  inläsning, startår, grundberäkning när den behövs, skattning och rapport.\n"
    "  LÄN är länskoden och PLATS områdets plats i länets lista (0 = det första).\n"
    "  --server URL    dataserverns adress (som standard den inbyggda servern på den här datorn).\n"
    "  --as-written    kör metoden utan rättelserna av dess fel (för jämförelse).\n"
    "  --method M      classic (standard): programmets skattning; likelihood: Ravik:s\n"
    "                  sannolikhetsskattning med 80- och 95-procentsintervall; both: båda.\n"
    "  --threads N     trådar för sannolikhetsskattningen (som standard en per kärna).\n"
    "  --no-server-surveys\n"
    "                  tar inte med de inventeringar länsstyrelsen lagt ut på dataservern för\n"
    "                  området; som standard tar sannolikhetsskattningen med dem, och en --survey\n"
    "                  med samma år och metod ersätter dataserverns.\n";

const char* const UsageTail =
    "  --json          skriver resultatet som ett JSON-objekt.\n"
    "  --save-area FIL sparar området efter skattningen som \"Spara område\" gör.\n";

// The whole usage: the likelihood's options stand between the method's and the output's.
const std::string& usage()
{
    static const std::string text = std::string(UsageHead) + LikelihoodUsage + UsageTail;
    return text;
}

struct EstimateArgs
{
    AreaOptions area;
    bool asWritten = false;
    bool help = false;
    EstimateMethod method = EstimateMethod::Classic;
    unsigned threads = 0;
    LikelihoodEstimateSettings likelihood;
    bool noServerSurveys = false;
};

// The method's options and the area options; false after a complaint on `err`.
bool parseEstimateArgs(const std::vector<std::string>& arguments, EstimateArgs& e, std::ostream& out,
                       std::ostream& err)
{
    std::vector<std::string> args = arguments;
    return TakeMethodOptions(args, e.method, e.threads, err) && TakeLikelihoodOptions(args, e.likelihood, err)
           && ParseAreaOptions(args, usage().c_str(), e.area, out, err, e.help,
                               {{"--as-written", &e.asWritten}, {"--no-server-surveys", &e.noServerSurveys}});
}

// The likelihood estimate comes first: the classic estimation uploads its result, and the next
// import of the area would start from it. Returns the exit status when the command ends here:
// after a failed session, or with the likelihood estimate printed when it is the only method.
std::optional<int> estimateByLikelihood(const EstimateArgs& e, AreaServer& server, int county,
                                        std::optional<LikelihoodOutcome>& likelihood, std::ostream& out,
                                        std::ostream& err)
{
    if (e.method == EstimateMethod::Classic)
        return std::nullopt;
    LikelihoodEstimateSettings settings = e.likelihood;
    settings.threads = e.threads;
    likelihood = RunLikelihoodSession(e.area, server, county, settings, !e.noServerSurveys, err);
    if (likelihood->failed)
        return ExitFailure;
    if (e.method != EstimateMethod::Likelihood)
        return std::nullopt;
    if (e.area.json)
        out << LikelihoodJson(*likelihood);
    else
        out << LikelihoodText(*likelihood);
    return likelihood->estimate.ok ? ExitOk : ExitFailure;
}

// Records the replay that ran last: the one with the best settings once the estimation is done.
void recordReplayedYears(Workspace& ws, std::vector<ReplayedYear>& replay)
{
    ws.seasonRun = [&ws, &replay] {
        if (ws.hunt.SeasonIndex <= 1)
            replay.clear();
        const TStatistics* y = yearRecord(ws, std::int64_t{ws.area.StartYearIndex} + ws.hunt.SeasonIndex - 1);
        replay.push_back({y ? y->year : 0, ws.model.SummerDensity, ws.model.WinterDensity});
    };
}

// The classic estimation in a session of its own, then the report of both methods.
int estimateClassic(const EstimateArgs& e, AreaServer& server, int county,
                    const std::optional<LikelihoodOutcome>& likelihood, std::ostream& out, std::ostream& err)
{
    const AreaOptions& o = e.area;
    CliSession session(o.seed);
    Workspace& ws = session.ws;
    if (!StartAreaSession(session, server, err))
        return ExitFailure;
    ws.estimationRuntime.asWritten = e.asWritten;

    std::vector<ReplayedYear> replay;
    recordReplayedYears(ws, replay);
    const AreaEstimate estimate = ImportAndEstimate(session, o, county, err);
    ws.seasonRun = nullptr;
    if (estimate.status == AreaEstimate::Status::ImportFailed) {
        if (o.json)
            out << importFailureJson(o, server.importFailure());
        err << server.importFailure() << "\n";
        return ExitFailure;
    }
    if (estimate.status == AreaEstimate::Status::NoSuchStartYear)
        return ExitUsage;
    // The estimate kept for next year, as "Spara område" keeps it.
    if (!o.saveArea.empty() && !SaveAreaFileOf(ws, o.saveArea)) {
        err << AreaFileSaveFailed << "\n";
        return ExitFailure;
    }
    if (o.json)
        out << estimateJson(session, o, estimate, replay, likelihood);
    else
        writeEstimateText(out, ws, estimate, likelihood);
    return ExitOk;
}

} // namespace

int runEstimate(const std::vector<std::string>& arguments, const CliPlaces& places, std::ostream& out,
                std::ostream& err)
{
    EstimateArgs e;
    if (!parseEstimateArgs(arguments, e, out, err))
        return ExitUsage;
    if (e.help)
        return ExitOk;
    const std::optional<int> county = CountyEntryFor(e.area, err);
    if (!county)
        return ExitUsage;
    // One server for both methods: a bundled one started for the first serves the second too.
    AreaServer server(e.area, places);
    std::optional<LikelihoodOutcome> likelihood;
    if (const std::optional<int> status = estimateByLikelihood(e, server, *county, likelihood, out, err))
        return *status;
    return estimateClassic(e, server, *county, likelihood, out, err);
}

} // namespace ravik::cli
