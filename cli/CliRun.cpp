/*
 * Dispatches ravik-cli's first argument to the subcommand that handles it, and turns whatever a
 * command throws into a message and a failure status. The runCli overload without places fills in
 * the default places and calls the other overload, which calls runCommand inside a try. runCommand
 * checks help and version only at the first argument, so a --help placed after a command reaches
 * that command's own parser. Only the commands that read area data from the data server (area,
 * estimate, outlook, plan and report) receive the places.
 */
#include "CliRun.h"

#include "commands/AreaCommand.h"
#include "commands/EstimateCommand.h"
#include "commands/ExportCommand.h"
#include "commands/HuntCommand.h"
#include "commands/OpenAreaCommand.h"
#include "commands/OutlookCommand.h"
#include "commands/PlanCommand.h"
#include "commands/ReportCommand.h"
#include "commands/RunCommand.h"
#include "commands/SeasonsCommand.h"
#include "seed/GenerateSeedCommand.h"

#include <exception>
#include <ostream>

#ifndef RAVIK_VERSION
// Used only when the build defines no version; --version prints it after the program name.
#define RAVIK_VERSION "1.0.0.0"
#endif

namespace ravik::cli {

namespace {

// The help text is also the manual page (help2man builds it from this text at build time, and
// adds every command's own --help): a synopsis, a description, the commands, then the sections
// "Alternativ:", "Filer:" and "Exempel:".
const char* const Usage =
    "Användning: ravik-cli KOMMANDO [ALTERNATIV]...\n"
    "  eller: ravik-cli run [--set KONTROLL=POSITION]... [--seed N] [--json]\n"
    "  eller: ravik-cli generate-seed [--areas FIL] [--out MAPP] [--seed N]\n"
    "  eller: ravik-cli hunt [--seed N] [ALTERNATIV]... [--json]\n"
    "  eller: ravik-cli seasons --count K [--seed N] [--statistics FIL] [--load-scenario FIL] [--save-scenario FIL] [ALTERNATIV]...\n"
    "  eller: ravik-cli area --area LÄN/PLATS [--server URL] [--start-year ÅR] [--json]\n"
    "  eller: ravik-cli estimate --area LÄN/PLATS [--server URL] [--start-year ÅR] [--json]\n"
    "  eller: ravik-cli open-area FIL [--json] [--save-area FIL2]\n"
    "  eller: ravik-cli export --out FIL [--set KONTROLL=POSITION]...\n"
    "  eller: ravik-cli outlook [--area LÄN/PLATS] [--runs R] [--years K] [--alternative \"quota=2.5,...\"]... [--json]\n"
    "  eller: ravik-cli plan --goal LÅG-HÖG [--area LÄN/PLATS] [--years K] [--level P] [--json]\n"
    "  eller: ravik-cli report --area LÄN/PLATS [--plan-goal LÅG-HÖG] [--format pdf|html] --out FIL\n"
    "Ravik utan fönster: kör älgstammens modell, jaktsäsonger, ett förvaltningsområdes historik och\n"
    "skattning och utsikter över många möjliga framtider som programmet gör, och skriver resultatet som\n"
    "text eller som ett JSON-objekt. Varje kommando visar alla sina alternativ med\n"
    "ravik-cli KOMMANDO --help.\n"
    "\n"
    "Kommandona area, estimate, report, outlook --area och plan --area hämtar områdets data från dataservern. Utan --server\n"
    "är det den inbyggda dataservern på den här datorn: svarar ingen där startar ravik-cli den som\n"
    "fönstret gör, väntar på den och stoppar den när kommandot är klart.\n"
    "\n"
    "Slutstatus: 0 när kommandot lyckades, 1 när det misslyckades (till exempel när dataservern inte\n"
    "svarar eller ett område inte kunde läsas in), 2 vid fel i argumenten.\n"
    "\n"
    "Kommandon:\n"
    "  run            startar modellen som programmet gör vid första start och kör tills körningen är\n"
    "                 klar; varje --set ändras sedan i tur och ordning som om användaren flyttat\n"
    "                 kontrollen, och modellen körs klart efter varje ändring.\n"
    "  generate-seed  simulerar förvaltningsområdenas statistik 2012-2025 till dataserverns startdata.\n"
    "  hunt           jagar en säsong efter första start.\n"
    "  seasons        jagar K säsonger i följd.\n"
    "  area           läser in ett förvaltningsområde och spelar upp dess historik.\n"
    "  estimate       skattar ett förvaltningsområdes älgstam.\n"
    "  open-area      öppnar en områdesfil som \"Öppna område\" gör.\n"
    "  export         skriver populationens åldersstruktur som \"Spara demografisk data\".\n"
    "  outlook        jämför jaktalternativ över många möjliga framtider.\n"
    "  plan           föreslår den avskjutning som når förvaltningsmålet.\n"
    "  report         skriver ett förvaltningsområdes rapport (skattning, prognos, plan) som PDF eller HTML.\n"
    "\n"
    "Alternativ:\n"
    "  --set KONTROLL=POSITION\n"
    "                 flyttar en kontroll som användaren gör (run, export, outlook).\n"
    "  --seed N       slumpfröet, så att en körning kan upprepas.\n"
    "  --area LÄN/PLATS\n"
    "                 förvaltningsområdet: länskoden och områdets plats i länets lista (0 = det första).\n"
    "  --server URL   dataserverns adress (som standard den inbyggda dataservern på den här datorn,\n"
    "                 som då startas när ingen svarar); med --server startas ingen.\n"
    "  --start-year ÅR\n"
    "                 områdets startår (det första i listan om inget anges).\n"
    "  --json         skriver resultatet som ett JSON-objekt.\n"
    "  -h, --help     visar den här hjälpen och avslutar; efter ett kommando visar den kommandots.\n"
    "  --version      visar versionen och avslutar.\n"
    "\n"
    "Filer:\n"
    "  ~/.local/share/ravik/dataserver.sqlite\n"
    "                 den inbyggda dataserverns databas ($XDG_DATA_HOME/ravik/ om den är satt).\n"
    "  ~/.local/share/ravik/dataserver.log\n"
    "                 den inbyggda dataserverns logg.\n"
    "\n"
    "Exempel:\n"
    "  $ ravik-cli estimate --area 5/7 --json\n"
    "  $ ravik-cli outlook --area 1/1 --runs 200 --years 10\n"
    "  $ ravik-cli report --area 1/1 --plan-goal 8-10 --out rapport.pdf\n"
    "  $ ravik-cli run --set Trk_density=150 --json\n";

// Returns the status of the command named by args[0]. Each command is handed the whole list with
// its own name still at index 0.
int runCommand(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err)
{
    // No arguments at all is a usage error: the help goes to err and the status is ExitUsage. An
    // explicit --help or -h writes the help to out and succeeds.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << Usage;
        return args.empty() ? ExitUsage : ExitOk;
    }
    // --version is recognised only as the first argument.
    if (args[0] == "--version") {
        out << "ravik-cli " << RAVIK_VERSION << "\n";
        return ExitOk;
    }
    // Each name is compared exactly, so different case or an abbreviation does not match. The
    // first match wins, and its status is returned as it is.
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
    if (args[0] == "report")
        return runReport(args, places, out, err);
    // Anything that is neither a known command nor run gets a complaint and the general help on
    // err. This includes an option such as --seed given without a command.
    if (args[0] != "run") {
        err << "Okänt kommando: " << args[0] << "\n" << Usage;
        return ExitUsage;
    }
    // run has no usage text of its own here and is handed the general one.
    return runModelRun(args, Usage, out, err);
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // DefaultCliPlaces supplies the data server and folders that an ordinary run uses.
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
