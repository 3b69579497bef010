/*
 * Implements `ravik-cli hunt`. It parses the options into HuntOptions, starts a session with the
 * chosen seed, applies the options, runs one season press, and prints the outcome as JSON or text.
 * Messages shown during the season are found by counting the host's messages before the press. The
 * exit status reports bad arguments, a failed start or apply, a season failure, or a biodata file
 * that could not be written.
 */
#include "commands/HuntCommand.h"

#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "hunt/Planering.h"
#include "season/HuntOptions.h"
#include "season/SeasonJson.h"
#include "season/SeasonPress.h"
#include "shared/CliSession.h"
#include "shared/ExitStatus.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli hunt [--seed N] [--set KONTROLL=POSITION]... [--quota PER_KHA] [--calves PROCENT]\n"
    "                          [--bulls ANDEL] [--no-kvotering] [--rule single|twin|cow|antler=FRÅN-TILL]...\n"
    "                          [--biodata FIL] [--json]\n"
    "  hunt  startar modellen som vid första start, kör den klar, och jagar sedan en säsong så som\n"
    "        första tryck på knappen för nästa säsong gör: målet tas från den senast modellerade\n"
    "        avskjutningen om inte --quota (djur per 1000 ha), --calves (andel kalv i procent) eller\n"
    "        --bulls (andel tjur av vuxna, 0,54 = 54 %) anges.\n"
    "  --no-kvotering  jagar utan könskvotering av vuxna.\n"
    "  --rule          slår på en regel med ett intervall av jaktveckor (single, twin, cow) eller\n"
    "                  taggar (antler), t.ex. --rule antler=2-4.\n"
    "  --biodata       skriver skottillfällena till FIL (som \"Biodata.csv\").\n"
    "  --json          skriver säsongens resultat som ett JSON-objekt.\n";

// The season's outcome as lines of text.
void writeSeasonText(std::ostream& out, const Workspace& ws, const std::vector<std::string>& messages,
                     const std::optional<std::string>& failure)
{
    const ModelState& m = ws.model;
    // Writes the shooting targets, then the harvest by sex and calves with the utilisation of the
    // target, then the chances used, then the summer and winter stock.
    out << "Avskjutningsmål: tjur " << F4(ws.targets.QuotaBulls, 0) << ", hondjur " << F4(ws.targets.QuotaCows, 0)
        << ", kalv " << F4(ws.targets.QuotaCalves, 0) << "\n";
    out << "Fällda: tjur " << R(m.HarvestBulls) << ", hondjur " << R(m.HarvestCows) << ", kalv "
        << R(m.HarvestCalves) << " (" << ws.hunt.TargetUtilisation << " % av målet)\n";
    out << "Skottillfällen: " << ws.hunt.ChanceNo << " av " << ws.hunt.SeasonChances << "\n";
    out << "Sommarstam: " << F4(m.SummerTotal, 0) << ", vinterstam: " << F4(m.WinterTotal, 0) << " ("
        << F4(m.WinterDensity, 2) << " per 1000 ha)\n";
    // Each message the season showed goes on its own line, followed by the failure when there is
    // one.
    for (const std::string& text : messages)
        out << "Meddelande: " << text << "\n";
    if (failure)
        out << "Fel: " << *failure << "\n";
}

} // namespace

int runHunt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    HuntOptions options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            out << Usage;
            return ExitOk;
        }
        // NotMine gets the unknown-argument complaint. Any result other than Taken ends with
        // ExitUsage; other results print nothing more here.
        const OptionResult r = parseHuntOption(args, i, options, err);
        if (r == OptionResult::NotMine)
            err << "Okänt argument: " << args[i] << "\n" << Usage;
        if (r != OptionResult::Taken)
            return ExitUsage;
    }

    CliSession session(options.seed);
    if (!session.start(err) || !applyHuntOptions(session, options, err))
        return ExitFailure;
    Workspace& ws = session.ws;

    // Counting the messages before the press lets messagesSince return only what the season itself
    // showed.
    const std::size_t shownBefore = session.host.messages().size();
    const std::optional<std::string> failure = runSeasonPress(ws, options);
    const std::vector<std::string> messages = session.messagesSince(shownBefore);

    if (options.json)
        out << seasonJson(ws, messages, failure, false);
    else
        writeSeasonText(out, ws, messages, failure);
    // The biodata write counts as lost only when a --biodata path was given and
    // BiodataWriteMessage is among the season's messages. The command then fails even if the
    // season succeeded.
    const bool biodataLost = options.biodataPath
                             && std::find(messages.begin(), messages.end(), BiodataWriteMessage) != messages.end();
    return failure || biodataLost ? ExitFailure : ExitOk;
}

} // namespace ravik::cli
