/*
 * Runs the estimate subcommand: an area's import, estimation and report without a window, printed
 * as text or JSON. Arguments pass first through takeMethodOptions, which removes the method
 * options, and then through ParseAreaOptions. When the likelihood estimate is chosen, it runs in
 * its own session before the classic one. The classic path starts a CliSession, hooks ws.seasonRun
 * so that each replayed season appends a ReplayedYear, and then calls ImportAndEstimate. The
 * replay recorded last is what the output lists under "years".
 */
#include "EstimateCommand.h"

#include "AreaEstimate.h"
#include "CliCommon.h"
#include "CliRun.h"
#include "EstimateLikelihood.h"
#include "app/files/AreaFiles.h"
#include "app/area/AreaImport.h"
#include "app/estimation/BaseEstimation.h"
#include "areadata/ServerClient.h"
#include "core/NumberFormat.h"

#include <ostream>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli estimate --area LÄN/PLATS [--server URL] [--start-year ÅR] [--seed N]\n"
    "                               [--as-written] [--method classic|likelihood|both] [--threads N]\n"
    "                               [--json] [--save-area FIL]\n"
    "  Väljer ett förvaltningsområde som menyn \"Område\" gör och låter programmet skatta älgstammen:\n"
    "  inläsning, startår, grundberäkning när den behövs, skattning och rapport.\n"
    "  LÄN är länskoden och PLATS områdets plats i länets lista (0 = det första).\n"
    "  --server URL    dataserverns adress (som standard den inbyggda servern på den här datorn).\n"
    "  --as-written    kör metoden utan rättelserna av dess fel (för jämförelse).\n"
    "  --method M      classic (standard): programmets skattning; likelihood: Ravik:s\n"
    "                  sannolikhetsskattning med 80- och 95-procentsintervall; both: båda.\n"
    "  --threads N     trådar för sannolikhetsskattningen (som standard en per kärna).\n"
    "  --observations proportional|saturating\n"
    "                  hur älgobs per mantimme följer tätheten i sannolikhetsskattningen:\n"
    "                  proportionellt (standard) eller mättat vid höga tätheter.\n"
    "  --json          skriver resultatet som ett JSON-objekt.\n"
    "  --save-area FIL sparar området efter skattningen som \"Spara område\" gör.\n";

// One replayed season: the calendar year of its record, and the model's summer and winter
// densities after that season.
struct ReplayedYear
{
    int year = 0;
    double SummerDensity = 0, WinterDensity = 0;
};

// Bounds-checked access to the area's yearly records. It gives a null pointer for an index below
// zero or past the end, which callers turn into year 0 or zero densities.
const TStatistics* yearRecord(const Workspace& ws, std::int64_t index)
{
    return index >= 0 && index < static_cast<std::int64_t>(ws.area.AreaYears.size())
               ? &ws.area.AreaYears[static_cast<std::size_t>(index)]
               : nullptr;
}

std::string yearJson(const Workspace& ws, const ReplayedYear& y, std::int64_t index)
{
    JsonObject o(true);
    const TStatistics* r = yearRecord(ws, index);
    o.number("year", y.year);
    o.number("SummerDensity", y.SummerDensity);
    o.number("WinterDensity", y.WinterDensity);
    o.number("Ravikdens", r ? r->Ravikdens : 0);
    o.number("Stddens", r ? r->Stddens : 0);
    std::string s = o.finish();
    // finish ends the object with a newline; dropping it lets the object sit inside the "years"
    // array.
    s.pop_back();
    return s;
}

enum class Method
{
    Classic,
    Likelihood,
    Both,
};

// Takes --method, --threads and --observations out of the arguments; the rest are the area
// options.
bool takeMethodOptions(std::vector<std::string>& args, Method& method, unsigned& threads,
                       ObservationResponse& response, std::ostream& err)
{
    // Index 0 is the command name and is skipped. A matched option is erased together with its
    // value, and i is not advanced, because the next argument then moves into position i. For
    // example, estimate --method both --json leaves estimate --json.
    for (std::size_t i = 1; i < args.size();) {
        const std::string a = args[i];
        if (a != "--method" && a != "--threads" && a != "--observations") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "Värde saknas efter " << a << "\n";
            return false;
        }
        const std::string v = args[i + 1];
        long long n = 0;
        if (a == "--observations") {
            if (v == "proportional")
                response = ObservationResponse::Proportional;
            else if (v == "saturating")
                response = ObservationResponse::Saturating;
            else {
                err << "Älgobs följer tätheten proportional eller saturating: " << v << "\n";
                return false;
            }
        } else if (a == "--method") {
            if (v == "classic")
                method = Method::Classic;
            else if (v == "likelihood")
                method = Method::Likelihood;
            else if (v == "both")
                method = Method::Both;
            else {
                err << "Metoden ska vara classic, likelihood eller both: " << v << "\n";
                return false;
            }
        } else if (!parseInt(v, n) || n < 1 || n > 256) {
            err << "Antalet trådar ska vara 1 till 256: " << v << "\n";
            return false;
        } else {
            threads = static_cast<unsigned>(n);
        }
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    return true;
}

} // namespace

int runEstimate(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    AreaOptions o;
    bool asWritten = false;
    bool help = false;
    // A copy, because takeMethodOptions erases the options it takes from the list.
    std::vector<std::string> args = arguments;
    Method method = Method::Classic;
    // 0 is passed on when --threads is absent.
    unsigned threads = 0;
    ObservationResponse response = ObservationResponse::Proportional;
    if (!takeMethodOptions(args, method, threads, response, err)
        || !ParseAreaOptions(args, Usage, o, out, err, help, {{"--as-written", &asWritten}}))
        return ExitUsage;
    // ParseAreaOptions has already printed the help, so nothing runs.
    if (help)
        return ExitOk;
    const std::optional<int> county = CountyEntryFor(o, err);
    // CountyEntryFor has already complained on err.
    if (!county)
        return ExitUsage;

    // The likelihood estimate first: the classic estimation uploads its result, and the next
    // import of the area would start from it.
    std::optional<LikelihoodOutcome> likelihood;
    if (method != Method::Classic) {
        likelihood = RunLikelihoodSession(o, *county, threads, response, err);
        // The outcome was just assigned, so the dereference is valid. A failed likelihood run ends
        // the command before any classic work.
        if (likelihood->failed)
            return ExitFailure;
        if (method == Method::Likelihood) {
            if (o.json)
                out << LikelihoodJson(*likelihood);
            else
                out << LikelihoodText(*likelihood);
            // With likelihood alone, the status follows whether the estimate came out, even after
            // a run that did not fail.
            return likelihood->estimate.ok ? ExitOk : ExitFailure;
        }
    }

    ServerClient client(o.server);
    CliSession session(o.seed);
    Workspace& ws = session.ws;
    if (!StartAreaSession(session, client, err))
        return ExitFailure;
    // Set after the start and before the import, so the whole estimation runs with or without the
    // mends.
    ws.estimationRuntime.asWritten = asWritten;

    // The replay that ran last: the one with the best settings once the estimation is done.
    std::vector<ReplayedYear> replay;
    ws.seasonRun = [&ws, &replay] {
        // A replay starts at season 1, so each new replay discards the years of the previous one.
        // Only the last replay run is kept.
        if (ws.hunt.SeasonIndex <= 1)
            replay.clear();
        // This is the season's record index: with StartYearIndex 3, the first season (SeasonIndex
        // 1) reads record 3 and the second reads record 4.
        const TStatistics* y = yearRecord(ws, std::int64_t{ws.area.StartYearIndex} + ws.hunt.SeasonIndex - 1);
        replay.push_back({y ? y->year : 0, ws.model.SummerDensity, ws.model.WinterDensity});
    };

    const AreaEstimate estimate = ImportAndEstimate(session, o, *county, err);
    // Unhooked right after the estimation, so no later run appends to replay, which the handler
    // holds by reference.
    ws.seasonRun = nullptr;
    if (estimate.status == AreaEstimate::Status::ImportFailed) {
        // With --json the failure is also written as an object on out, so a caller reading out
        // still gets a parseable result.
        if (o.json) {
            JsonObject j;
            j.raw("county", jsonNumber(o.county));
            j.raw("position", jsonNumber(o.position));
            j.raw("failure", jsonString(AreaImportFailure));
            out << j.finish();
        }
        err << AreaImportFailure << "\n";
        return ExitFailure;
    }
    if (estimate.status == AreaEstimate::Status::NoSuchStartYear)
        return ExitUsage;
    const std::string& report = estimate.report;
    const std::optional<std::string>& failure = estimate.failure;
    // The estimate kept for next year, as "Spara område" keeps it.
    if (!o.saveArea.empty() && !SaveAreaFileOf(ws, o.saveArea)) {
        err << AreaFileSaveFailed << "\n";
        return ExitFailure;
    }

    const ModelState& m = ws.model;
    const CalibrationState& c = ws.calibration;
    if (!o.json) {
        out << ws.view.label(LabelId::LOmrade) << ", startår " << StartYearText(ws) << "\n"
            << (report.empty() ? std::string() : report + "\n") << "Modelfit " << F6(c.estimation.BestFit, 3)
            << ", utvärderingar " << c.estimation.Evaluations << "\n";
        // A failure reported by the estimation is printed, but the command still ends with ExitOk.
        if (failure)
            out << "Fel: " << *failure << "\n";
        if (likelihood)
            out << LikelihoodText(*likelihood);
        return ExitOk;
    }
    JsonObject j;
    j.raw("name", jsonString(estimate.name));
    j.raw("county_name", jsonString(estimate.countyName));
    j.raw("county", jsonNumber(o.county));
    j.raw("position", jsonNumber(o.position));
    j.raw("area_number", jsonNumber(ws.area.AreaHeader.AreaNumber));
    // The start year is written bare, as a JSON number, or as null when the area has none.
    j.raw("start_year", StartYearText(ws).empty() ? "null" : StartYearText(ws));
    j.number("SummerTotal", m.SummerTotal);
    j.number("SummerDensity", m.SummerDensity);
    j.number("WinterTotal", m.WinterTotal);
    j.number("WinterDensity", m.WinterDensity);
    j.number("DensitySpread", c.estimation.DensitySpread);
    j.number("BestFit", c.estimation.BestFit);
    j.number("Modelfit", c.Modelfit);
    j.number("ObsFit", c.fit.ObsFit);
    j.number("ReprodFit", c.fit.ReprodFit);
    j.number("SexratioFit", c.fit.SexratioFit);
    j.number("ReprodAVG", c.fit.ReprodAVG);
    j.number("SlopeDiff", c.fit.SlopeDiff);
    j.number("ReprodDiff", c.fit.ReprodDiff);
    j.number("SexAVG", c.fit.SexAVG);
    j.number("CapacityTrend", c.CapacityTrend);
    j.number("Trk_density", ws.controls[ControlId::Trk_density]);
    j.number("Trk_barkraftovrig", ws.controls[ControlId::Trk_barkraftovrig]);
    j.number("evaluations", c.estimation.Evaluations);
    j.raw("report", jsonString(report));
    std::string years = "[";
    for (std::size_t k = 0; k < replay.size(); ++k)
        years += (k ? ",\n    " : "\n    ")
                 + yearJson(ws, replay[k], std::int64_t{ws.area.StartYearIndex} + static_cast<std::int64_t>(k));
    j.raw("years", years + (replay.empty() ? "]" : "\n  ]"));
    std::string messages = "[";
    for (const ScriptedHost::Message& m : session.host.messages())
        messages += (messages.size() > 1 ? ", " : "") + jsonString(m.text);
    j.raw("messages", messages + "]");
    j.raw("failure", failure ? jsonString(*failure) : "null");
    // With --method both, the likelihood result is nested as a member of the same object.
    if (likelihood)
        j.raw("likelihood", LikelihoodJson(*likelihood));
    out << j.finish();
    return ExitOk;
}

} // namespace ravik::cli
