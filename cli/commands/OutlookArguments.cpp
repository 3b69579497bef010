/*
 * Reads the arguments of the outlook command into OutlookArgs. --help and --json are flags, and
 * every other known option takes exactly one value, which takeValue routes by name. Each
 * --alternative is a comma list that is rewritten into hunt-style options and read by the hunt
 * parser, so both commands accept the same choices. After the loop, checkCombination rejects area
 * options without --area and --set together with --area. A missing --alternative leaves one
 * default alternative.
 */
#include "commands/OutlookArguments.h"

#include "season/HuntOptions.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <sstream>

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
    "  --goal LÅG-HÖG målet för vinterstammen (älgar per 1000 ha): p_goal är andelen framtider\n"
    "                 som efter den sista säsongen ligger inom målet, som ravik-cli plan mäter det.\n"
    "  --threshold    vintertäthet (älg per 1000 ha) som risken mäts mot; som standard halva\n"
    "                 starttätheten.\n"
    "  --threads      antal trådar (som standard en per kärna); resultatet är detsamma.\n"
    "  --json         skriver resultatet som ett JSON-objekt.\n";

// Upper bound for --years, handed to takeRunCount.
constexpr long long MaxYears = 100;
// A fifth --alternative is rejected.
constexpr std::size_t MaxAlternatives = 4;

// "quota=2.5,calves=50,..." read through the options of ravik-cli hunt.
bool parseAlternative(const std::string& text, HuntChoice& choice, std::ostream& err)
{
    // Index 0 holds a placeholder command word, because the hunt parser loop below starts at 1.
    std::vector<std::string> args{"outlook"};
    std::istringstream in(text);
    std::string item;
    // Example: "quota=2.5,no-kvotering" becomes {"outlook", "--quota", "2.5", "--no-kvotering"}.
    while (std::getline(in, item, ',')) {
        const auto eq = item.find('=');
        const std::string name = item.substr(0, eq);
        // no-kvotering is accepted only without '='. "no-kvotering=1" falls through to the
        // unknown-part complaint.
        if (name == "no-kvotering" && eq == std::string::npos) {
            args.push_back("--no-kvotering");
            continue;
        }
        // An empty item, such as the one between ",,", has no '=' and is rejected along with any
        // unlisted name.
        if (eq == std::string::npos || (name != "quota" && name != "calves" && name != "bulls" && name != "rule")) {
            err << "Okänd del av --alternative: " << item << " (quota, calves, bulls, no-kvotering, rule)\n";
            return false;
        }
        args.push_back("--" + name);
        args.push_back(item.substr(eq + 1));
    }
    HuntOptions options;
    // Any result other than Taken fails the whole alternative, and `choice` is then left as it
    // was.
    for (std::size_t i = 1; i < args.size(); ++i)
        if (parseHuntOption(args, i, options, err) != OptionResult::Taken)
            return false;
    // Only the hunt choice is kept from the parsed options.
    choice = options.choice;
    return true;
}

// The value of --runs, --years, --threads or --seed, each within its range.
bool takeCount(const std::string& a, const std::string& value, OutlookSettings& settings, std::ostream& err)
{
    return takeRunCount(a, value, settings, MaxYears, err);
}

// The value of option `a` (one that takes a value) into `o`; `areaNamed` is set once --area is
// seen. False after a complaint on `err`.
bool takeValue(const std::string& a, const std::string& value, OutlookArgs& o, bool& areaNamed, std::ostream& err)
{
    if (a == "--method") {
        if (value != "classic" && value != "likelihood") {
            err << "Metoden ska vara classic eller likelihood: " << value << "\n";
            return false;
        }
        o.likelihood = value == "likelihood";
        return true;
    }
    // All three area options fill the same AreaOptions, created by whichever comes first. --server
    // alone therefore makes `area` present, which checkCombination then catches.
    if (a == "--area" || a == "--server" || a == "--start-year") {
        if (!o.area)
            o.area.emplace();
        if (!ParseAreaOption(a, value, *o.area, err))
            return false;
        areaNamed = areaNamed || a == "--area";
        return true;
    }
    if (a == "--set") {
        const auto change = parseControlChange(value, err);
        if (!change)
            return false;
        o.changes.push_back(*change);
        return true;
    }
    if (a == "--alternative") {
        HuntChoice choice;
        if (!parseAlternative(value, choice, err))
            return false;
        // The count is checked after parsing, so a malformed fifth alternative reports its parse
        // error instead.
        if (o.alternatives.size() == MaxAlternatives) {
            err << "Högst " << MaxAlternatives << " alternativ\n";
            return false;
        }
        o.alternatives.push_back(choice);
        return true;
    }
    if (a == "--goal") {
        // The search starts at index 1, so a leading minus sign is not taken as the separator.
        // "8-10" gives low 8 and high 10; "-5-10" splits at index 2 and fails low < 0.
        const std::size_t dash = value.find('-', 1);
        double low = 0, high = 0;
        if (dash == std::string::npos || !parseReal(value.substr(0, dash), low)
            || !parseReal(value.substr(dash + 1), high) || low < 0 || low > high || high > 1000) {
            err << "Målet ska skrivas LÅG-HÖG med 0 <= LÅG <= HÖG, t.ex. 8-10: " << value << "\n";
            return false;
        }
        o.settings.goalInterval = std::pair{low, high};
        return true;
    }
    if (a == "--threshold") {
        double d = 0;
        if (!parseReal(value, d) || d < 0 || d > 1000) {
            err << "Tröskeln ska vara en täthet 0 till 1000 älg per 1000 ha, inte: " << value << "\n";
            return false;
        }
        o.settings.threshold = d;
        return true;
    }
    // Any remaining value option (--runs, --years, --threads, --seed) is checked by takeRunCount
    // against its range.
    return takeCount(a, value, o.settings, err);
}

// The options that only go with others, or not with others; false after a complaint on `err`.
bool checkCombination(const OutlookArgs& o, bool areaNamed, std::ostream& err)
{
    // `area` exists after --server or --start-year, even when --area was never given.
    if ((o.area || o.likelihood) && !areaNamed) {
        err << "--server, --start-year och --method gäller ett område: ange det med --area\n";
        return false;
    }
    if (o.area && !o.changes.empty()) {
        err << "--set kan inte användas med --area: området och skattningen sätter kontrollerna\n";
        return false;
    }
    return true;
}

} // namespace

std::optional<OutlookArgs> parseOutlookArgs(const std::vector<std::string>& args, std::ostream& out,
                                            std::ostream& err)
{
    OutlookArgs o;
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
        // Options that take a value. Anything not listed here, including a bare word, is unknown.
        static const char* const WithValue[] = {"--runs", "--years", "--seed",   "--threshold",  "--goal", "--alternative", "--threads",
                                                "--set",  "--area",  "--server", "--start-year", "--method"};
        if (std::find(std::begin(WithValue), std::end(WithValue), a) == std::end(WithValue)) {
            err << "Okänt argument: " << a << "\n" << Usage;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            err << "Värde saknas efter " << a << "\n";
            return std::nullopt;
        }
        // ++i consumes the value, so the loop resumes after it.
        if (!takeValue(a, args[++i], o, areaNamed, err))
            return std::nullopt;
    }
    if (!checkCombination(o, areaNamed, err))
        return std::nullopt;
    // A default-constructed HuntChoice stands for the alternative used when none is given.
    if (o.alternatives.empty())
        o.alternatives.emplace_back();
    return o;
}

} // namespace ravik::cli
