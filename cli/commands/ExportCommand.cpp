/*
 * Implements `ravik-cli export`. It parses --out, --set and --seed, starts a CliSession with the
 * seed, applies the control changes in the order given, and writes the population export to the
 * file. Bad or missing arguments return ExitUsage. A failed start, a change that cannot be applied
 * or a failed export returns ExitFailure.
 */
#include "commands/ExportCommand.h"

#include "app/files/FileMenu.h"
#include "app/state/Workspace.h"
#include "shared/ArgumentParsing.h"
#include "shared/CliSession.h"
#include "shared/ExitStatus.h"

#include <cstdint>
#include <ostream>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli export --out FIL [--set KONTROLL=POSITION]... [--seed N]\n"
    "  Startar modellen som programmet gör vid första start, ändrar varje --set i tur och ordning\n"
    "  och skriver populationens åldersstruktur till FIL som \"Spara demografisk data\" gör.\n";

} // namespace

int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string file;
    std::vector<ControlChange> changes;
    // Used when no --seed is given.
    std::uint64_t seed = 5489u;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << Usage;
            return ExitOk;
        }
        // Each accepted option takes a value, so anything else is rejected as unknown before the
        // value check.
        if (a != "--out" && a != "--set" && a != "--seed") {
            err << "Okänt argument: " << a << "\n" << Usage;
            return ExitUsage;
        }
        if (i + 1 >= args.size()) {
            err << "Värde saknas efter " << a << "\n";
            return ExitUsage;
        }
        // Advances i past the value. A later --out or --seed overrides an earlier one, while --set
        // changes accumulate in order.
        const std::string& value = args[++i];
        long long n = 0;
        if (a == "--out") {
            file = value;
        } else if (a == "--seed") {
            // Negative seeds are rejected, so the cast to unsigned keeps the value as given.
            if (!parseInt(value, n) || n < 0) {
                err << "Ogiltigt frö: " << value << "\n";
                return ExitUsage;
            }
            seed = static_cast<std::uint64_t>(n);
        } else {
            const auto change = parseControlChange(value, err);
            if (!change)
                return ExitUsage;
            changes.push_back(*change);
        }
    }
    if (file.empty()) {
        err << "Ange filen med --out\n" << Usage;
        return ExitUsage;
    }

    CliSession session(seed);
    if (!session.start(err) || !session.apply(changes, err))
        return ExitFailure;
    // The message count before the export marks where to start, so only messages produced by the
    // export are copied to err on failure.
    const std::size_t shownBefore = session.host.messages().size();
    if (!ExportPopulation(session.ws, file)) {
        for (const std::string& m : session.messagesSince(shownBefore))
            err << m << "\n";
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace ravik::cli
