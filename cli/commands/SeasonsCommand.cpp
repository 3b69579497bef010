/*
 * Presses the next-season button a given number of times and prints one JSON line after each
 * press. Options are read first: the season count, file paths for statistics and scenarios, and
 * the hunt options through parseHuntOption. A session then starts and the hunt options are applied
 * to it. A loaded scenario runs one season itself and counts toward the total. A failed press ends
 * the loop after its line is printed. A scenario is saved only when every season succeeded.
 */
#include "commands/SeasonsCommand.h"

#include "app/files/Scenarios.h"
#include "app/state/Workspace.h"
#include "season/HuntOptions.h"
#include "season/SeasonJson.h"
#include "season/SeasonPress.h"
#include "shared/ArgumentParsing.h"
#include "shared/CliSession.h"
#include "shared/ExitStatus.h"

#include <optional>
#include <ostream>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli seasons --count K [--seed N] [--statistics FIL] [ALTERNATIV FÖR hunt]...\n"
    "  Trycker K gånger på knappen för nästa säsong efter första start (den första startar jakten)\n"
    "  och skriver efter varje säsong ett JSON-objekt på en rad.\n"
    "  --statistics FIL  kryssar i \"Spara statistik\" och skriver säsongerna till FIL (som \"Jaktstat.csv\").\n"
    "  --load-scenario FIL  laddar scenariot före första trycket som \"Ladda scenario\" gör; laddningen kör\n"
    "                    själv en säsong, som räknas som den första av de K.\n"
    "  --save-scenario FIL  sparar scenariot efter den sista säsongen som \"Spara scenario\" gör.\n"
    "  Övriga alternativ som för ravik-cli hunt (ravik-cli hunt --help).\n";

// Upper bound on --count; values from 1 to 10000 are accepted.
constexpr long long MaxSeasons = 10000;

} // namespace

int runSeasons(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    HuntOptions options;
    // The value -1 means --count was not given, since any accepted count is at least 1.
    long long count = -1;
    std::string statistics, loadScenario, saveScenario;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help is answered when it is met during the scan, so an error in an earlier argument is
        // reported first.
        if (a == "--help" || a == "-h") {
            out << Usage;
            return ExitOk;
        }
        if (a == "--count" || a == "--statistics" || a == "--load-scenario" || a == "--save-scenario") {
            if (i + 1 >= args.size()) {
                err << "Värde saknas efter " << a << "\n";
                return ExitUsage;
            }
            const std::string& value = args[++i];
            if (a == "--statistics" || a == "--load-scenario" || a == "--save-scenario") {
                (a == "--statistics" ? statistics : a == "--load-scenario" ? loadScenario : saveScenario) = value;
                continue;
            }
            if (!parseInt(value, count) || count < 1 || count > MaxSeasons) {
                err << "Antalet säsonger ska vara ett heltal 1.." << MaxSeasons << ": " << value << "\n";
                return ExitUsage;
            }
            continue;
        }
        // parseHuntOption advances i past any value it takes. NotMine prints the usage; any other
        // result that is not Taken has already complained, and both end with ExitUsage.
        const OptionResult r = parseHuntOption(args, i, options, err);
        if (r == OptionResult::NotMine)
            err << "Okänt argument: " << a << "\n" << Usage;
        if (r != OptionResult::Taken)
            return ExitUsage;
    }
    if (count < 0) {
        err << "Ange antalet säsonger med --count\n" << Usage;
        return ExitUsage;
    }

    CliSession session(options.seed);
    if (!session.start(err) || !applyHuntOptions(session, options, err))
        return ExitFailure;
    Workspace& ws = session.ws;
    if (!statistics.empty()) {
        // Setting the statistics file and ticking its checkbox together makes each season write to
        // that file.
        ws.statisticsFile = statistics;
        ws.controls.set(ControlId::chk_save, 1);
    }

    bool failed = false;
    long long season = 0;
    if (!loadScenario.empty()) {
        // The load runs the next season itself, as the menu item does.
        const std::size_t shownBefore = session.host.messages().size();
        if (!LoadScenario(ws, loadScenario)) {
            for (const std::string& m : session.messagesSince(shownBefore))
                err << m << "\n";
            return ExitFailure;
        }
        out << seasonJson(ws, session.messagesSince(shownBefore), std::nullopt, true);
        // The loaded season counts as the first, so with --count 1 and a scenario load the loop
        // runs no press.
        ++season;
    }
    for (; season < count; ++season) {
        const std::size_t shownBefore = session.host.messages().size();
        const std::optional<std::string> failure = runSeasonPress(ws, options);
        // The line is printed even for a failed press, with the failure in it, before the loop
        // stops.
        out << seasonJson(ws, session.messagesSince(shownBefore), failure, true);
        if (failure) {
            failed = true;
            break;
        }
    }
    // After a failed season the scenario is not saved, and the exit status is ExitFailure.
    if (!failed && !saveScenario.empty() && !SaveScenarioOf(ws, saveScenario)) {
        err << "Kan inte skriva till fil på disk som används för att spara in årsdata!\n";
        return ExitFailure;
    }
    return failed ? ExitFailure : ExitOk;
}

} // namespace ravik::cli
