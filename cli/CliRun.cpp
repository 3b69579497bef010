#include "CliRun.h"

#include "commands/AreaCommand.h"
#include "commands/EstimateCommand.h"
#include "commands/ExportCommand.h"
#include "commands/HuntCommand.h"
#include "commands/OpenAreaCommand.h"
#include "commands/OutlookCommand.h"
#include "commands/PlanCommand.h"
#include "commands/RunCommand.h"
#include "commands/SeasonsCommand.h"
#include "seed/GenerateSeedCommand.h"

#include <exception>
#include <ostream>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli run [--set KONTROLL=POSITION]... [--seed N] [--json]\n"
    "  run     startar modellen som programmet gör vid första start och kör tills körningen är klar;\n"
    "          varje --set ändras sedan i tur och ordning som om användaren flyttat kontrollen,\n"
    "          och modellen körs klart efter varje ändring.\n"
    "  --json  skriver resultatet som ett JSON-objekt.\n"
    "       ravik-cli generate-seed [--areas FIL] [--out MAPP] [--seed N]\n"
    "  generate-seed  simulerar förvaltningsområdenas statistik 2012-2025 till dataserverns startdata.\n"
    "       ravik-cli hunt [--seed N] [ALTERNATIV]... [--json]\n"
    "  hunt    jagar en säsong efter första start; ravik-cli hunt --help visar alternativen.\n"
    "       ravik-cli seasons --count K [--seed N] [--statistics FIL] [--load-scenario FIL] [--save-scenario FIL]\n"
    "                         [ALTERNATIV]...\n"
    "  seasons jagar K säsonger i följd; ravik-cli seasons --help visar alternativen.\n"
    "       ravik-cli area --area LÄN/PLATS [--server URL] [--start-year ÅR] [--json]\n"
    "  area    läser in ett förvaltningsområde och spelar upp dess historik; ravik-cli area --help.\n"
    "       ravik-cli estimate --area LÄN/PLATS [--server URL] [--start-year ÅR] [--json]\n"
    "  estimate skattar ett förvaltningsområdes älgstam; ravik-cli estimate --help.\n"
    "       ravik-cli open-area FIL [--json] [--save-area FIL2]\n"
    "  open-area  öppnar en områdesfil som \"Öppna område\" gör; ravik-cli open-area --help.\n"
    "       ravik-cli export --out FIL [--set KONTROLL=POSITION]...\n"
    "  export  skriver populationens åldersstruktur som \"Spara demografisk data\".\n"
    "       ravik-cli outlook [--area LÄN/PLATS] [--runs R] [--years K] [--alternative \"quota=2.5,...\"]... [--json]\n"
    "  outlook jämför jaktalternativ över många möjliga framtider; ravik-cli outlook --help.\n"
    "       ravik-cli plan --goal LÅG-HÖG [--area LÄN/PLATS] [--years K] [--level P] [--json]\n"
    "  plan föreslår den avskjutning som når förvaltningsmålet; ravik-cli plan --help.\n";

int runCommand(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err)
{
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << Usage;
        return args.empty() ? ExitUsage : ExitOk;
    }
    if (args[0] == "generate-seed")
        return runGenerateSeed(args, out, err);
    if (args[0] == "hunt")
        return runHunt(args, out, err);
    if (args[0] == "seasons")
        return runSeasons(args, out, err);
    if (args[0] == "area")
        return runArea(args, places, out, err);
    if (args[0] == "estimate")
        return runEstimate(args, places, out, err);
    if (args[0] == "open-area")
        return runOpenArea(args, out, err);
    if (args[0] == "export")
        return runExport(args, out, err);
    if (args[0] == "outlook")
        return runOutlook(args, places, out, err);
    if (args[0] == "plan")
        return runPlan(args, places, out, err);
    if (args[0] != "run") {
        err << "Okänt kommando: " << args[0] << "\n" << Usage;
        return ExitUsage;
    }
    return runModelRun(args, Usage, out, err);
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return runCli(args, DefaultCliPlaces(), out, err);
}

int runCli(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err)
{
    // Whatever escapes a command ends the program with a message and a failure status, never
    // with an abort.
    try {
        return runCommand(args, places, out, err);
    } catch (const std::exception& e) {
        err << "Körningen avbröts av ett fel: " << e.what() << "\n";
    } catch (...) {
        err << "Körningen avbröts av ett okänt fel\n";
    }
    return ExitFailure;
}

} // namespace ravik::cli
