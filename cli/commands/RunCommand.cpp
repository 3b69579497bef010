/*
 * Runs the model as at its first start and prints its results. Every argument is read and checked
 * before the model starts. A session is then started with the given seed, and each --set change is
 * applied to it in the order given. The workspace is printed as JSON or as a summary.
 */
#include "commands/RunCommand.h"
#include "app/state/Workspace.h"

#include "commands/ModelJson.h"
#include "shared/ArgumentParsing.h"
#include "shared/CliSession.h"
#include "shared/ExitStatus.h"

#include <cstdint>
#include <ostream>

namespace ravik::cli {

namespace {

// The --set changes in command-line order, the output format, and the session seed used when no
// --seed is given.
struct RunOptions
{
    std::vector<ControlChange> changes;
    bool json = false;
    std::uint64_t seed = 5489u;
};

// Checks every argument before anything runs, so a mistake costs no simulation.
bool parseRunOptions(const std::vector<std::string>& args, const char* usage, RunOptions& options, std::ostream& err)
{
    // Index 0 holds the command name and is skipped.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            options.json = true;
        } else if (a == "--set" || a == "--seed") {
            if (i + 1 >= args.size()) {
                err << "Värde saknas efter " << a << "\n";
                return false;
            }
            const std::string value = args[++i];
            if (a == "--seed") {
                long long s = 0;
                // A seed that is not an integer, or that is negative, is rejected before the cast
                // to an unsigned type.
                if (!parseInt(value, s) || s < 0) {
                    err << "Ogiltigt frö: " << value << "\n";
                    return false;
                }
                options.seed = static_cast<std::uint64_t>(s);
                continue;
            }
            const auto change = parseControlChange(value, err);
            if (!change)
                return false;
            options.changes.push_back(*change);
        } else {
            err << "Okänt argument: " << a << "\n" << usage;
            return false;
        }
    }
    return true;
}

int runModel(const RunOptions& options, std::ostream& out, std::ostream& err)
{
    CliSession session(options.seed);
    // The changes are applied only after the start succeeds; either step failing gives
    // ExitFailure.
    if (!session.start(err) || !session.apply(options.changes, err))
        return ExitFailure;
    out << (options.json ? modelJson(session.ws) : modelSummary(session.ws));
    return ExitOk;
}

} // namespace

int runModelRun(const std::vector<std::string>& args, const char* usage, std::ostream& out, std::ostream& err)
{
    RunOptions options;
    if (!parseRunOptions(args, usage, options, err))
        return ExitUsage;
    return runModel(options, out, err);
}

} // namespace ravik::cli
