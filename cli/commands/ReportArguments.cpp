/*
 * Reads the arguments of the report command. The report's own options are taken first into raw
 * strings. The area options are parsed next and the raw values are checked after that. The outlook
 * and plan options are then rebuilt as argument lists for those commands' own parsers, so they are
 * read by the same rules and with the report's seed. ReportPathProblem checks the output folder
 * before any work is done.
 */
#include "commands/ReportArguments.h"

#include "shared/ArgumentParsing.h"

#include <filesystem>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace ravik::cli {

namespace {

const char* const UsageHead =
    "Användning: ravik-cli report --area LÄN/PLATS [--server URL] [--start-year ÅR] [--seed N]\n"
    "                             [--method classic|likelihood|both] [--threads N]\n"
    "                             [--survey ÅR:TÄTHET:CV[:METOD]]... [--no-server-surveys]\n"
    "                             [--alternative \"quota=2.5,calves=50,bulls=0.55\"]...\n"
    "                             [--plan-goal LÅG-HÖG [--plan-years K]] [--runs R] [--format pdf|html]\n"
    "                             --out FIL\n"
    "  Skattar området som ravik-cli estimate gör, kör prognosen som ravik-cli outlook --area och,\n"
    "  med --plan-goal, avskjutningsplanen som ravik-cli plan --area, med samma frö, och skriver\n"
    "  rapporten: området, underlaget, skattningen, prognosen, planen och förutsättningarna.\n"
    "  --method M      classic (standard), likelihood eller both: som för ravik-cli estimate.\n"
    "  --alternative   ett jaktalternativ för prognosen, som för ravik-cli outlook; kan upprepas.\n"
    "                  Utan --alternative: områdets senaste avskjutning.\n"
    "  --plan-goal LÅG-HÖG\n"
    "                  målet för vinterstammen (älgar per 1000 ha): tar fram avskjutningsplanen.\n"
    "  --plan-years K  planens antal säsonger (3).\n"
    "  --runs R        framtider per alternativ i prognosen (500) och per svar i planen (2000).\n"
    "  --format F      pdf (standard, A4) eller html (en fristående fil).\n"
    "  --out FIL       filen rapporten sparas i; den skrivs hel eller inte alls.\n";

// The usage text is joined with the likelihood usage once, on first use, and kept in a static.
const std::string& usage()
{
    static const std::string text = std::string(UsageHead) + LikelihoodUsage;
    return text;
}

// Raw text of the report's own options, kept unparsed until the area options and the checks have
// passed.
struct ReportOnly
{
    std::vector<std::string> alternatives;
    std::optional<std::string> goal;
    std::optional<std::string> planYears;
    std::optional<std::string> format;
    std::optional<std::string> runs;
};

// Takes the options of the report itself out of `args`; false after a complaint on `err`.
bool takeReportOptions(std::vector<std::string>& args, ReportArgs& r, ReportOnly& only, std::ostream& err)
{
    // A repeated --alternative adds one more alternative, while any other option that is repeated
    // keeps only its last value. The final branch stands for --plan-years, the one listed name not
    // tested above.
    const auto take = [&](const std::string& a, const std::string& v) {
        if (a == "--out")
            r.out = v;
        else if (a == "--format")
            only.format = v;
        else if (a == "--alternative")
            only.alternatives.push_back(v);
        else if (a == "--plan-goal")
            only.goal = v;
        else if (a == "--runs")
            only.runs = v;
        else
            only.planYears = v;
        return true;
    };
    return takeValueOptions(args, {"--out", "--format", "--alternative", "--plan-goal", "--plan-years", "--runs"}, take,
                            err);
}

// The outlook's and the plan's options, read by their own commands' readers with the report's seed.
bool readFutures(const ReportOnly& only, ReportArgs& r, std::ostream& out, std::ostream& err)
{
    // The report's seed is passed on to both readers, so the outlook and the plan run with the
    // same seed as the estimate.
    const std::string seed = std::to_string(r.area.seed);
    // The command name comes first, as on a real command line. For seed 42 and one alternative the
    // list is {"outlook", "--seed", "42", "--alternative", A}.
    std::vector<std::string> outlook{"outlook", "--seed", seed};
    for (const std::string& a : only.alternatives)
        outlook.insert(outlook.end(), {"--alternative", a});
    // The same --runs value goes to both the outlook and the plan, each of which otherwise keeps
    // its own default.
    if (only.runs)
        outlook.insert(outlook.end(), {"--runs", *only.runs});
    std::optional<OutlookArgs> o = parseOutlookArgs(outlook, out, err);
    if (!o)
        return false;
    r.outlook = std::move(*o);
    // Without a goal there is no plan, and r.plan stays empty.
    if (!only.goal)
        return true;
    // Without --plan-years the plan covers 3 seasons, the default given in the usage text.
    std::vector<std::string> plan{"plan", "--goal", *only.goal, "--years", only.planYears.value_or("3"), "--seed", seed};
    if (only.runs)
        plan.insert(plan.end(), {"--runs", *only.runs});
    std::optional<PlanArgs> p = parsePlanArgs(plan, out, err);
    if (!p)
        return false;
    r.plan = std::move(*p);
    return true;
}

bool checkReportOnly(const ReportOnly& only, ReportArgs& r, std::ostream& err)
{
    if (only.format && *only.format != "pdf" && *only.format != "html") {
        err << "Formatet ska vara pdf eller html: " << *only.format << "\n";
        return false;
    }
    // An unset format compares unequal to "html", so PDF is chosen by default.
    r.format = only.format == "html" ? ReportFormat::Html : ReportFormat::Pdf;
    // --plan-years has meaning only for a plan, so it is rejected when no goal was given.
    if (only.planYears && !only.goal) {
        err << "--plan-years gäller en avskjutningsplan: ange målet med --plan-goal LÅG-HÖG\n";
        return false;
    }
    if (r.out.empty()) {
        err << "Ange filen rapporten ska sparas i med --out FIL\n";
        return false;
    }
    return true;
}

} // namespace

std::optional<ReportArgs> parseReportArgs(const std::vector<std::string>& arguments, std::ostream& out,
                                          std::ostream& err)
{
    ReportArgs r;
    ReportOnly only;
    std::vector<std::string> args = arguments;
    // The method and likelihood options are taken out first, then the report's own options.
    // ParseAreaOptions reads what remains and also sets the --no-server-surveys flag.
    if (!TakeMethodOptions(args, r.method, r.threads, err) || !TakeLikelihoodOptions(args, r.likelihood, err)
        || !takeReportOptions(args, r, only, err)
        || !ParseAreaOptions(args, usage().c_str(), r.area, out, err, r.help,
                             {{"--no-server-surveys", &r.noServerSurveys}}))
        return r.help ? std::optional<ReportArgs>(r) : std::nullopt;
    if (r.help)
        return r;
    if (!checkReportOnly(only, r, err))
        return std::nullopt;
    // Any usage text the outlook or plan readers print goes into this discarded stream; their
    // errors still reach err.
    std::ostringstream quiet; // the readers' usage texts are not the report's
    if (!readFutures(only, r, quiet, err))
        return std::nullopt;
    // --threads is read here and not by the outlook and plan readers, so its value is copied into
    // their settings afterwards.
    if (r.plan)
        r.plan->settings.threads = r.threads;
    r.outlook.settings.threads = r.threads;
    return r;
}

std::optional<std::string> ReportPathProblem(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    // A bare file name has no parent path, so its folder is taken to be the current directory.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The error_code overloads report failures through ec and do not throw; a path that cannot be
    // checked counts as not a folder.
    if (fs::is_directory(file, ec))
        return "Rapporten kan inte sparas som " + path + ": det är en mapp.";
    // access with W_OK asks whether the current process may write in the folder.
    if (!fs::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0)
        return "Rapporten kan inte sparas som " + path + ": mappen finns inte eller får inte skrivas i.";
    return std::nullopt;
}

} // namespace ravik::cli
