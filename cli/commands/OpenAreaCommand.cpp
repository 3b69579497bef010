/*
 * Runs the open-area command: it reads the arguments, starts a CLI session with the chosen seed,
 * and opens the area file into that session's workspace. If the file opens, the replay vector and
 * the save and output choices go to finishReplay. If it fails, the command prints the host's last
 * message, or a missing-file text when no message was told. The host's messages are cleared after
 * start-up, so any message read later comes from opening the file.
 */
#include "commands/OpenAreaCommand.h"

#include "app/files/AreaFiles.h"
#include "app/state/Workspace.h"
#include "area/AreaReplay.h"
#include "shared/ArgumentParsing.h"
#include "shared/CliSession.h"
#include "shared/ExitStatus.h"

#include <cstdint>
#include <ostream>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli open-area FIL [--seed N] [--json] [--save-area FIL2]\n"
    "  Öppnar en områdesfil som \"Öppna område\" gör (utan dataserver), spelar upp områdets historik\n"
    "  och skriver samma resultat som ravik-cli area. En fil som inte kan läsas hel ändrar ingenting:\n"
    "  meddelandet skrivs och statusen är 1.\n"
    "  --save-area FIL2  sparar området igen efter uppspelningen.\n";

} // namespace

int runOpenArea(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string file, saveArea;
    // Seed used when no --seed is given.
    std::uint64_t seed = 5489u;
    bool json = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << Usage;
            return ExitOk;
        }
        if (a == "--json") {
            json = true;
        } else if (a == "--save-area" || a == "--seed") {
            // Both --save-area and --seed need a following value; a trailing option with nothing
            // after it is a usage error.
            if (i + 1 >= args.size()) {
                err << "Värde saknas efter " << a << "\n";
                return ExitUsage;
            }
            const std::string& value = args[++i];
            long long n = 0;
            if (a == "--save-area") {
                saveArea = value;
            } else if (!parseInt(value, n) || n < 0) {
                err << "Ogiltigt frö: " << value << "\n";
                return ExitUsage;
            } else {
                seed = static_cast<std::uint64_t>(n);
            }
        } else if (file.empty() && !a.starts_with("--")) {
            file = a;
        } else {
            err << "Okänt argument: " << a << "\n" << Usage;
            return ExitUsage;
        }
    }
    if (file.empty()) {
        err << "Ange områdesfilen\n" << Usage;
        return ExitUsage;
    }

    CliSession session(seed);
    Workspace& ws = session.ws;
    if (!session.start(err))
        return ExitFailure;
    // The session's timers move 1500 past now before the messages are cleared, so whatever
    // start-up shows is dropped first.
    ws.timers.advanceTo(ws.timers.now() + 1500);
    session.host.clear();

    std::vector<ReplayedSeason> replay;
    // The replay vector is handed to recordReplay before the file opens. The same vector then goes
    // to finishReplay.
    recordReplay(ws, replay);
    if (!OpenAreaFile(ws, file)) {
        // A damaged file is told as the window tells it; a missing one the menu never meets.
        const auto& told = session.host.messages();
        // An empty message list means the open failed without telling anything, which is reported
        // as a missing file; otherwise the latest message is printed.
        err << (told.empty() ? "Områdesfilen " + file + " finns inte." : told.back().text) << "\n";
        return ExitFailure;
    }
    return finishReplay(session, replay, saveArea, json, out, err);
}

} // namespace ravik::cli
