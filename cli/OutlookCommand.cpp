/*
 * Runs the outlook command: it reads the arguments, builds a starting state, lets RunOutlook
 * simulate every alternative's futures, and prints either a text table or one JSON object.
 * runOutlook drives the whole path. parseArgs turns the arguments into settings and a list of
 * HuntChoice alternatives, and reads each alternative through the hunt command's own option
 * parser. The start is either firstStart (the program's first start plus the --set control
 * changes) or, with --area, an import and estimate made once in the session, optionally continued
 * from the likelihood estimate; the futures then copy that state. The JSON helpers nest JsonObject
 * texts by hand.
 */
#include "OutlookCommand.h"

#include "AreaEstimate.h"
#include "CliCommon.h"
#include "CliRun.h"
#include "HuntCommand.h"
#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/LikelihoodEstimation.h"
#include "app/session/Startup.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "outlook/OutlookEngine.h"
#include "storage/FolderSetup.h"

#include <chrono>
#include <ctime>
#include <ostream>
#include <sstream>
#include <utility>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli outlook [--area LÄN/PLATS [--server URL] [--start-year ÅR] [--method M]]\n"
    "                              [--runs R] [--years K] [--seed N] [--threshold TÄTHET] [--set KONTROLL=POSITION]...\n"
    "                              [--alternative \"quota=2.5,calves=50,bulls=0.55[,no-kvotering][,rule=...]\"]...\n"
    "                              [--threads N] [--json]\n"
    "  Kör R möjliga framtider (500 om inget anges) om K säsonger (10) efter första start för varje\n"
    "  alternativ och sammanfattar varje säsong med median, 10-90 % och 2,5-97,5 % av utfallen.\n"
    "  --area         börjar i stället från ett förvaltningsområde: inläsning, historik och\n"
    "                 skattning som ravik-cli estimate gör, en gång; varje framtid börjar från en\n"
    "                 täthet dragen ur skattningens +- (två standardavvikelser).\n"
    "  --server URL   dataserverns adress (som standard den inbyggda servern på den här datorn).\n"
    "  --start-year   områdets startår (som standard det första).\n"
    "  --method M     classic (standard) eller likelihood: framtiderna börjar från Ravik:s\n"
    "                 sannolikhetsskattning, med +- ur dess 95-procentsintervall.\n"
    "  --alternative  jaktens val för alla säsonger, kommaseparerat: quota (djur per 1000 ha),\n"
    "                 calves (andel kalv i procent), bulls (andel tjur av vuxna, med punkt: 0.55),\n"
    "                 no-kvotering och rule=single|twin|cow|antler=FRÅN-TILL. Upp till fyra.\n"
    "                 Utan --alternative: målet från den senast modellerade avskjutningen (med\n"
    "                 --area: områdets senaste avskjutning).\n"
    "  --set          flyttar en kontroll före framtiderna, som för ravik-cli hunt (inte med --area).\n"
    "  --threshold    vintertäthet (älg per 1000 ha) som risken mäts mot; som standard halva\n"
    "                 starttätheten.\n"
    "  --threads      antal trådar (som standard en per kärna); resultatet är detsamma.\n"
    "  --json         skriver resultatet som ett JSON-objekt.\n";

// Upper bounds used by the integer check in parseArgs; each also has a lower bound of 1, except
// --seed, which only has to be 0 or more.
constexpr long long MaxRuns = 100000;
constexpr long long MaxYears = 100;
constexpr long long MaxThreads = 256;
// Checked before a parsed alternative is appended, so a fifth --alternative is refused.
constexpr std::size_t MaxAlternatives = 4;

// "quota=2.5,calves=50,..." read through the options of ravik-cli hunt.
bool parseAlternative(const std::string& text, HuntChoice& choice, std::ostream& err)
{
    // Element 0 stands in the place of the command name because the loop below starts at index 1.
    // For example, "quota=2.5,calves=50" becomes {"outlook", "--quota", "2.5", "--calves", "50"}.
    std::vector<std::string> args{"outlook"};
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto eq = item.find('=');
        const std::string name = item.substr(0, eq);
        // no-kvotering is accepted only as a bare word; "no-kvotering=x" has an '=', fails the
        // name check below and is reported.
        if (name == "no-kvotering" && eq == std::string::npos) {
            args.push_back("--no-kvotering");
            continue;
        }
        // An empty item between two commas has an empty name and no '=', so it is reported here
        // too.
        if (eq == std::string::npos || (name != "quota" && name != "calves" && name != "bulls" && name != "rule")) {
            err << "Okänd del av --alternative: " << item << " (quota, calves, bulls, no-kvotering, rule)\n";
            return false;
        }
        args.push_back("--" + name);
        args.push_back(item.substr(eq + 1));
    }
    HuntOptions options;
    // parseHuntOption moves i past the value it consumed. Any result other than Taken rejects the
    // whole alternative.
    for (std::size_t i = 1; i < args.size(); ++i)
        if (parseHuntOption(args, i, options, err) != OptionResult::Taken)
            return false;
    // Only the choice is kept. Seed, changes and the other hunt options in the throwaway
    // HuntOptions are dropped.
    choice = options.choice;
    return true;
}

// A nested object: the writer's text without its closing line break.
std::string nested(const JsonObject& o)
{
    std::string text = o.finish();
    text.pop_back();
    return text;
}

std::string optionalNumber(const auto& value)
{
    // A present value is cast to double, so integer and real optionals both print as numbers; an
    // absent one prints as JSON null.
    return value ? jsonNumber(static_cast<double>(*value)) : "null";
}

std::string optionsJson(const HuntChoice& choice)
{
    // Indexed directly by r.row, so entry 0 is blank and rows 1-4 give the names that rule=
    // accepts.
    static const char* const RuleNames[] = {"", "single", "twin", "cow", "antler"};
    JsonObject o(true);
    o.raw("quota", optionalNumber(choice.quotaPerKha));
    o.raw("calves", optionalNumber(choice.calfSharePct));
    o.raw("bulls", optionalNumber(choice.bullShare));
    o.raw("kvotering", choice.kvotering ? "true" : "false");
    std::string rules = "[";
    for (std::size_t i = 0; i < choice.rules.size(); ++i) {
        const HuntChoice::Rule& r = choice.rules[i];
        // The ", " separator goes only before the second and later rules, giving a flat JSON array
        // of strings.
        rules += (i ? ", " : "")
                 + jsonString(std::string(RuleNames[r.row]) + "=" + std::to_string(r.low) + "-" + std::to_string(r.high));
    }
    o.raw("rules", rules + "]");
    return nested(o);
}

// One object per season. Every quantity gets a band object with five percentiles, keyed by
// OutlookQuantityName.
std::string seasonJson(const OutlookSeason& season)
{
    JsonObject o(true);
    o.number("year", season.year);
    for (std::size_t q = 0; q < OutlookQuantityCount; ++q) {
        const OutlookBand& b = season.bands[q];
        JsonObject band(true);
        band.number("p2.5", b.p2_5);
        band.number("p10", b.p10);
        band.number("p50", b.p50);
        band.number("p90", b.p90);
        band.number("p97.5", b.p97_5);
        o.raw(OutlookQuantityName(static_cast<OutlookQuantity>(q)), nested(band));
    }
    o.number("p_below_threshold", season.pBelowThreshold);
    // pWithinGoal is optional and becomes null when the season has none.
    o.raw("p_within_goal", season.pWithinGoal ? jsonNumber(*season.pWithinGoal) : "null");
    o.number("expected_meat_kg", season.expectedMeatKg);
    return nested(o);
}

// `start`: the area's estimate the futures start from, as a JSON object, or empty.
std::string resultJson(const OutlookResult& result, const OutlookSettings& settings, const std::string& start,
                       double wall, double cpu)
{
    JsonObject o(false);
    std::string alternatives = "[";
    for (std::size_t a = 0; a < result.alternatives.size(); ++a) {
        const OutlookAlternativeResult& alt = result.alternatives[a];
        JsonObject j(true);
        j.raw("options", optionsJson(alt.choice));
        j.number("stopped_futures", alt.stoppedFutures);
        std::string years = "[";
        for (std::size_t y = 0; y < alt.seasons.size(); ++y)
            years += (y ? ",\n      " : "\n      ") + seasonJson(alt.seasons[y]);
        j.raw("years", years + "]");
        alternatives += (a ? ",\n    " : "\n    ") + nested(j);
    }
    o.raw("alternatives", alternatives + "]");
    o.number("runs", settings.runs);
    o.number("years", settings.years);
    o.number("seed", static_cast<double>(settings.seed));
    // The start object appears only with --area; otherwise the key is left out instead of written
    // as null.
    if (!start.empty())
        o.raw("start", start);
    o.number("start_density", result.startDensity);
    o.number("threshold", result.threshold);
    o.number("wall_s", wall);
    o.number("cpu_s", cpu);
    return o.finish();
}

void writeText(std::ostream& out, const OutlookResult& result, double densitySpread, double wall)
{
    const auto winter = static_cast<std::size_t>(OutlookQuantity::WinterDensity);
    // The ± part is printed only for a positive spread, which only the --area path sets from an
    // estimate.
    out << "Starttäthet " << F4(result.startDensity, 2)
        << (densitySpread > 0 ? " ± " + F4(densitySpread, 2) : std::string()) << " per 1000 ha, tröskel "
        << F4(result.threshold, 2) << "\n";
    for (std::size_t a = 0; a < result.alternatives.size(); ++a) {
        out << "Alternativ " << a + 1 << ":\n";
        out << "  År  Vintertäthet (10-90 %)         Avskjutning  Risk under tröskel\n";
        for (const OutlookSeason& s : result.alternatives[a].seasons) {
            const OutlookBand& b = s.bands[winter];
            const OutlookBand& h = s.bands[static_cast<std::size_t>(OutlookQuantity::HarvestTotal)];
            // Each row shows the median winter density with its 10-90 % band, the median total
            // harvest with no decimals, and the risk multiplied by 100 to read as a percentage.
            out << "  " << s.year << "   " << F4(b.p50, 2) << " (" << F4(b.p10, 2) << "-" << F4(b.p90, 2) << ")   "
                << F4(h.p50, 0) << "   " << F4(100 * s.pBelowThreshold, 1) << " %\n";
        }
    }
    out << "Tid: " << F4(wall, 2) << " s\n";
}

struct OutlookArgs
{
    OutlookSettings settings;
    std::vector<HuntChoice> alternatives;
    std::vector<ControlChange> changes;
    std::optional<AreaOptions> area;
    /// --method likelihood: the futures start from Ravik's likelihood estimate and its interval.
    bool likelihood = false;
    bool json = false;
    bool help = false;
};

// The arguments, or nothing after a complaint on `err`.
std::optional<OutlookArgs> parseArgs(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    OutlookArgs o;
    OutlookSettings& settings = o.settings;
    // Needed because --server and --start-year also create o.area, so o.area alone does not show
    // that an area was named.
    bool areaNamed = false; // --area seen
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << Usage;
            o.help = true;
            return o;
        }
        if (a == "--json") {
            o.json = true;
            continue;
        }
        // Every option other than --json and --help takes a value; any other argument is refused
        // together with the usage text.
        static const char* const WithValue[] = {"--runs", "--years", "--seed",   "--threshold",  "--alternative", "--threads",
                                                "--set",  "--area",  "--server", "--start-year", "--method"};
        if (std::find(std::begin(WithValue), std::end(WithValue), a) == std::end(WithValue)) {
            err << "Okänt argument: " << a << "\n" << Usage;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            err << "Värde saknas efter " << a << "\n";
            return std::nullopt;
        }
        // The pre-increment consumes the value, so the loop resumes at the next option.
        const std::string& value = args[++i];
        long long n = 0;
        double d = 0;
        if (a == "--method") {
            if (value != "classic" && value != "likelihood") {
                err << "Metoden ska vara classic eller likelihood: " << value << "\n";
                return std::nullopt;
            }
            o.likelihood = value == "likelihood";
        } else if (a == "--area" || a == "--server" || a == "--start-year") {
            // The first of --area, --server or --start-year creates the options, so the three may
            // come in any order.
            if (!o.area)
                o.area.emplace();
            if (!ParseAreaOption(a, value, *o.area, err))
                return std::nullopt;
            areaNamed = areaNamed || a == "--area";
        } else if (a == "--set") {
            const auto change = parseControlChange(value, err);
            if (!change)
                return std::nullopt;
            o.changes.push_back(*change);
        } else if (a == "--alternative") {
            HuntChoice choice;
            if (!parseAlternative(value, choice, err))
                return std::nullopt;
            // The count is checked after parsing, so a malformed fifth alternative reports its own
            // error first.
            if (o.alternatives.size() == MaxAlternatives) {
                err << "Högst " << MaxAlternatives << " alternativ\n";
                return std::nullopt;
            }
            o.alternatives.push_back(choice);
        } else if (a == "--threshold") {
            if (!parseReal(value, d) || d < 0 || d > 1000) {
                err << "Tröskeln ska vara en täthet 0 till 1000 älg per 1000 ha, inte: " << value << "\n";
                return std::nullopt;
            }
            settings.threshold = d;
        } else if (!parseInt(value, n) || n < (a == "--seed" ? 0 : 1)
                   || n > (a == "--runs" ? MaxRuns : a == "--years" ? MaxYears : a == "--threads" ? MaxThreads : n)) {
            err << "Ogiltigt värde för " << a << ": " << value << "\n";
            return std::nullopt;
        } else if (a == "--runs") {
            settings.runs = static_cast<int>(n);
        } else if (a == "--years") {
            settings.years = static_cast<int>(n);
        } else if (a == "--threads") {
            settings.threads = static_cast<unsigned>(n);
        } else {
            settings.seed = static_cast<std::uint64_t>(n);
        }
    }
    // Rejects --server, --start-year or --method likelihood given without --area.
    if ((o.area || o.likelihood) && !areaNamed) {
        err << "--server, --start-year och --method gäller ett område: ange det med --area\n";
        return std::nullopt;
    }
    if (o.area && !o.changes.empty()) {
        err << "--set kan inte användas med --area: området och skattningen sätter kontrollerna\n";
        return std::nullopt;
    }
    // With no --alternative, one default HuntChoice is run, which the usage text describes as the
    // target from the latest harvest.
    if (o.alternatives.empty())
        o.alternatives.emplace_back();
    return o;
}

// Every future starts as the program does at its first start, in the worker's own folder, and
// moves the controls as a person would, each change followed by its run.
OutlookStart firstStart(const std::vector<ControlChange>& changes)
{
    // The changes are captured by value and the callable is invoked once per future with that
    // future's workspace and folder, which serves all three folder roles. The changes are applied
    // in command-line order, and the callable stops with false as soon as a run does not settle.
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
    // An unknown county is a usage error, while a failed server session or import is a runtime
    // failure.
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
    // A Done status can still carry an estimation failure, which is checked separately here.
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
    // The estimate uses the same thread count as the futures.
    settings.threads = threads;
    const LikelihoodEstimate e = EstimateByLikelihood(ws, settings);
    if (!e.ok) {
        err << "Ravik:s sannolikhetsskattning gav ingen skattning av området.\n";
        return std::nullopt;
    }
    ApplyLikelihoodEstimate(ws, e);
    // Steps the workspace timers until the estimation chain reports idle, or until 60 * 1000 units
    // of the timer clock have passed. This lets the applied estimate settle before its state is
    // copied.
    ws.timers.runWhile([&ws] { return EstimationChainBusy(ws); }, ws.timers.now() + 60 * 1000);
    // The interval's width over 1.96 gives two standard deviations, as the usage text describes.
    // For example, an interval from 8.04 to 11.96 gives 3.92 / 1.96 = 2.
    return (e.fit.winter95.high - e.fit.winter95.low) / 1.96;
}

std::string startJson(const Workspace& ws, double spread, bool likelihood)
{
    JsonObject o(true);
    o.raw("name", jsonString(ws.area.AreaHeader.AreaName));
    // A non-empty start-year text is inserted unquoted, and an empty one becomes null.
    o.raw("start_year", StartYearText(ws).empty() ? "null" : StartYearText(ws));
    o.raw("method", likelihood ? "\"likelihood\"" : "\"classic\"");
    o.number("WinterDensity", ws.model.WinterDensity);
    o.number("DensitySpread", spread);
    return nested(o);
}

} // namespace

int runOutlook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::optional<OutlookArgs> o = parseArgs(args, out, err);
    if (!o)
        return ExitUsage;
    if (o->help)
        return ExitOk;
    OutlookSettings& settings = o->settings;

    // The session's generator takes the --seed value, which also reaches RunOutlook through
    // settings.
    CliSession session(settings.seed);
    // The default start; with --area it is replaced below, and parseArgs guarantees there are then
    // no --set changes.
    OutlookStart start = firstStart(o->changes);
    if (o->area) {
        if (const std::optional<int> failed = estimateArea(session, *o->area, err))
            return *failed;
        // The classic spread comes from the area's estimate; --method likelihood overrides it with
        // the interval-derived value.
        settings.densitySpread = session.ws.calibration.estimation.DensitySpread;
        if (o->likelihood) {
            const std::optional<double> spread = continueFromLikelihood(session.ws, settings.threads, err);
            if (!spread)
                return ExitFailure;
            settings.densitySpread = *spread;
        }
        // Captures session.ws by const reference, so the session must outlive RunOutlook, as it
        // does within this function. Each future starts as a copy of the estimated state, and a
        // failed copy fails that start.
        start = [&ws = std::as_const(session.ws)](Workspace& future, const std::string&) {
            return future.copyStateFrom(ws);
        };
    }

    const auto wallStart = std::chrono::steady_clock::now();
    // std::clock counts the process's processor time, so with several threads cpu_s can exceed
    // wall_s.
    const std::clock_t cpuStart = std::clock();
    const std::optional<OutlookResult> result = RunOutlook(start, o->alternatives, settings);
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // An empty result means the model did not finish; no partial output is written.
    if (!result) {
        err << "Modellen blev inte klar.\n";
        return ExitFailure;
    }
    if (o->json)
        out << resultJson(*result, settings, o->area ? startJson(session.ws, settings.densitySpread, o->likelihood) : std::string(), wall, cpu);
    else
        writeText(out, *result, settings.densitySpread, wall);
    return ExitOk;
}

} // namespace ravik::cli
