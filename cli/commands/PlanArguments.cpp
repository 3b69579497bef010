/*
 * Reads the arguments of the plan command into PlanArgs. --help and --json are flags, and every
 * other known option takes one value. takeValue routes that value to the method, area, goal,
 * goal-part or count handler. After the loop, area options must come with --area and --goal must
 * have been given. Finally PlanGoalProblem judges the complete goal, so each range check here
 * covers only a single value.
 */
#include "commands/PlanArguments.h"

#include "shared/ArgumentParsing.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli plan [--area LÄN/PLATS [--server URL] [--start-year ÅR] [--method M]]\n"
    "                           --goal LÅG-HÖG [--years K] [--min-bull-share B] [--min-calves-per-cow R]\n"
    "                           [--floor D] [--level P] [--runs R] [--seed N] [--threads N] [--json]\n"
    "  Söker den avskjutning (tilldelning per 1000 ha, andel kalv, andel tjur av de vuxna, samma\n"
    "  varje säsong) som med störst sannolikhet når förvaltningsmålet efter K säsonger (3), och\n"
    "  den största avskjutning som når målet med minst P % sannolikhet (80).\n"
    "  --goal LÅG-HÖG        vinterstammen det sista året, älgar per 1000 ha (0 till 30), t.ex. 8-10.\n"
    "  --min-bull-share B    tjurandelen av de vuxna i sommarstammen det sista året minst B %.\n"
    "  --min-calves-per-cow R  kalvar per ko det sista året minst R.\n"
    "  --floor D             vinterstammen aldrig under D älgar per 1000 ha något år.\n"
    "  --level P             sannolikheten (%) som den största avskjutningen ska nå målet med.\n"
    "  --runs R              framtider för varje svar (2000); sökningen använder färre.\n"
    "  --area, --server, --start-year och --method som för ravik-cli outlook.\n"
    "  --threads N           antal trådar (som standard en per kärna); svaret är detsamma.\n"
    "  --json                skriver resultatet som ett JSON-objekt.\n";

// Upper bound for --years, handed to takeRunCount.
constexpr long long MaxYears = 20;

// "8-10" or "8,5-10": two densities; the goal's own check judges them.
bool parseGoal(const std::string& value, PlanGoal& goal, std::ostream& err)
{
    // As in outlook, the search from index 1 skips a leading minus sign. No range is checked here;
    // PlanGoalProblem does that once all parts are read.
    const std::size_t dash = value.find('-', 1);
    if (dash == std::string::npos || !parseReal(value.substr(0, dash), goal.low)
        || !parseReal(value.substr(dash + 1), goal.high)) {
        err << "Målet ska skrivas LÅG-HÖG, t.ex. 8-10 (älgar per 1000 ha): " << value << "\n";
        return false;
    }
    return true;
}

// Bounds are inclusive. On failure `into` is left unchanged.
bool takeReal(const std::string& a, const std::string& value, double low, double high, double& into,
              std::ostream& err)
{
    double d = 0;
    if (!parseReal(value, d) || d < low || d > high) {
        err << "Ogiltigt värde för " << a << ": " << value << " (" << low << " till " << high << ")\n";
        return false;
    }
    into = d;
    return true;
}

bool takeCount(const std::string& a, const std::string& value, PlanSettings& s, std::ostream& err)
{
    return takeRunCount(a, value, s, MaxYears, err);
}

// The goal's optional parts and the level, each within its range.
bool takeGoalPart(const std::string& a, const std::string& value, PlanSettings& s, std::ostream& err)
{
    double d = 0;
    if (a == "--min-bull-share") {
        if (!takeReal(a, value, 0, 100, d, err))
            return false;
        // Percent becomes a fraction: 55 gives 0.55.
        s.goal.minBullShare = d / 100;
    } else if (a == "--min-calves-per-cow") {
        if (!takeReal(a, value, 0, 2, d, err))
            return false;
        s.goal.minCalvesPerCow = d;
    } else if (a == "--floor") {
        // The floor may not exceed the largest density a goal allows.
        if (!takeReal(a, value, 0, PlanGoalMaxDensity, d, err))
            return false;
        s.goal.floor = d;
    } else {
        // Only --level reaches this branch, because takeValue routes just these four names here.
        // 80 gives 0.8, and 0 or 100 are rejected.
        if (!takeReal(a, value, 1, 99, d, err))
            return false;
        s.level = d / 100;
    }
    return true;
}

bool takeValue(const std::string& a, const std::string& value, PlanArgs& o, bool& areaNamed, bool& goalNamed,
               std::ostream& err)
{
    if (a == "--method") {
        if (value != "classic" && value != "likelihood") {
            err << "Metoden ska vara classic eller likelihood: " << value << "\n";
            return false;
        }
        o.likelihood = value == "likelihood";
        return true;
    }
    if (a == "--area" || a == "--server" || a == "--start-year") {
        if (!o.area)
            o.area.emplace();
        // Only --area itself counts as naming the area; --server and --start-year create the
        // options without it.
        areaNamed = areaNamed || a == "--area";
        return ParseAreaOption(a, value, *o.area, err);
    }
    if (a == "--goal") {
        // goalNamed is set even if parsing fails, but a failure stops the whole parse anyway.
        goalNamed = true;
        return parseGoal(value, o.settings.goal, err);
    }
    if (a == "--min-bull-share" || a == "--min-calves-per-cow" || a == "--floor" || a == "--level")
        return takeGoalPart(a, value, o.settings, err);
    // The remaining options (--years, --runs, --seed, --threads) are checked by takeRunCount.
    return takeCount(a, value, o.settings, err);
}

} // namespace

std::optional<PlanArgs> parsePlanArgs(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    PlanArgs o;
    bool areaNamed = false, goalNamed = false;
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
        static const char* const WithValue[] = {
            "--goal",  "--years", "--min-bull-share", "--min-calves-per-cow", "--floor",      "--level", "--runs",
            "--seed",  "--threads", "--area",         "--server",             "--start-year", "--method"};
        if (std::find(std::begin(WithValue), std::end(WithValue), a) == std::end(WithValue)) {
            err << "Okänt argument: " << a << "\n" << Usage;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            err << "Värde saknas efter " << a << "\n";
            return std::nullopt;
        }
        if (!takeValue(a, args[++i], o, areaNamed, goalNamed, err))
            return std::nullopt;
    }
    // `area` exists after --server or --start-year alone, so this catches area options given
    // without --area.
    if ((o.area || o.likelihood) && !areaNamed) {
        err << "--server, --start-year och --method gäller ett område: ange det med --area\n";
        return std::nullopt;
    }
    if (!goalNamed) {
        err << "Ange målet för vinterstammen med --goal LÅG-HÖG, t.ex. --goal 8-10\n";
        return std::nullopt;
    }
    // This runs after every option is read, so the goal is judged with all its parts set. The
    // returned text is printed as the complaint.
    if (const std::optional<std::string> problem = PlanGoalProblem(o.settings.goal)) {
        err << *problem << "\n";
        return std::nullopt;
    }
    return o;
}

} // namespace ravik::cli
