/*
 * Connects parsed hunt options to a workspace: applyHuntOptions sets the controls through the
 * session before a season, and runSeasonPress performs one next-season press.
 */
#include "season/SeasonPress.h"

#include "app/state/Workspace.h"

namespace ravik::cli {

bool applyHuntOptions(CliSession& session, const HuntOptions& options, std::ostream& err)
{
    if (!session.apply(options.changes, err))
        return false;
    Workspace& ws = session.ws;
    ApplyHuntChoice(ws, options.choice);
    // The biodata control is on exactly when a path was given.
    ws.controls.set(ControlId::chk_biodata, options.biodataPath ? 1 : 0);
    return true;
}

std::optional<std::string> runSeasonPress(Workspace& ws, const HuntOptions& options)
{
    if (options.biodataPath)
        ws.biodataFile = *options.biodataPath;
    return PressNextSeason(ws, options.choice);
}

} // namespace ravik::cli
