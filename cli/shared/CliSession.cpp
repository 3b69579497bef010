/*
 * Drives a Workspace without a window. start makes the first start, apply replays control changes,
 * and messagesSince reads back what the scripted host was shown.
 */
#include "shared/CliSession.h"

#include "app/session/FormShow.h"
#include "app/state/Workspace.h"

#include <ostream>

namespace ravik::cli {

CliSession::CliSession(std::uint64_t seed) : ws(host, clock, seed)
{
    ws.fixedSeed = true;
    ws.seedValue = seed;
}

bool CliSession::start(std::ostream& err)
{
    FirstStart(ws, currentFolderEnvironment());
    if (!ws.runUntilSettled()) {
        err << "Modellen blev inte klar.\n";
        return false;
    }
    return true;
}

bool CliSession::apply(const std::vector<ControlChange>& changes, std::ostream& err)
{
    for (const ControlChange& change : changes) {
        ws.controls.userSet(change.id, change.position);
        // Each change gets its own run. The first failed run stops the loop, with the earlier
        // changes already applied.
        if (!ws.runUntilSettled()) {
            err << "Modellen blev inte klar.\n";
            return false;
        }
    }
    return true;
}

std::vector<std::string> CliSession::messagesSince(std::size_t from) const
{
    std::vector<std::string> texts;
    // A `from` at or past the message count gives an empty list.
    for (std::size_t i = from; i < host.messages().size(); ++i)
        texts.push_back(host.messages()[i].text);
    return texts;
}

} // namespace ravik::cli
