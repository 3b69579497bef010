/*
 * Runs the area command: it parses the options, finds the county's menu entry, starts the server
 * and session, imports the area, picks the start year and hands over to finishReplay for the
 * output. The replay recorder is installed before the import. The calibration and estimate button
 * actions are cleared before the import, so only the import and its replay run. An import failure
 * is worded by the AreaServer, which knows whether a request went unanswered.
 */
#include "commands/AreaCommand.h"

#include "app/area/AreaImport.h"
#include "app/state/Workspace.h"
#include "area/AreaOptions.h"
#include "area/AreaReplay.h"
#include "area/AreaReport.h"
#include "area/AreaSession.h"
#include "area/AreaServer.h"
#include "shared/CliSession.h"
#include "shared/ExitStatus.h"

#include <optional>
#include <ostream>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli area --area LÄN/PLATS [--server URL] [--start-year ÅR] [--seed N] [--json]\n"
    "                           [--save-area FIL]\n"
    "  Läser in ett förvaltningsområde som menyn \"Område\" gör: LÄN är länskoden och PLATS områdets\n"
    "  plats i länets lista (0 = det första). Väljer startåret (det första i listan om inget anges),\n"
    "  spelar upp områdets historik som programmet gör och skriver resultatet.\n"
    "  --server URL  dataserverns adress (som standard den inbyggda servern på den här datorn).\n"
    "  --json        skriver resultatet som ett JSON-objekt.\n"
    "  --save-area FIL  sparar området efter uppspelningen som \"Spara område\" gör.\n";

} // namespace

int runArea(const std::vector<std::string>& args, const CliPlaces& places, std::ostream& out, std::ostream& err)
{
    AreaOptions o;
    bool help = false;
    if (!ParseAreaOptions(args, Usage, o, out, err, help))
        return ExitUsage;
    if (help)
        return ExitOk;
    // The county is checked before any server or session starts, so a bad code ends with ExitUsage
    // without starting the bundled server.
    const std::optional<int> county = CountyEntryFor(o, err);
    if (!county)
        return ExitUsage;

    AreaServer server(o, places);
    CliSession session(o.seed);
    Workspace& ws = session.ws;
    if (!StartAreaSession(session, server, err))
        return ExitFailure;
    // The import and its replay alone, as with a stored calibration: `ravik-cli estimate` runs
    // the base estimation and the estimation that an area without one starts.
    for (WidgetId id : {WidgetId::btn_nykalib, WidgetId::btn_berakna})
        ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;

    std::vector<ReplayedSeason> replay;
    recordReplay(ws, replay);

    NyttOmrade(ws, *county, o.position);
    // The import counts as failed when the model has no area loaded after NyttOmrade.
    const std::optional<std::string> failure =
        ws.model.AreaLoaded ? std::nullopt : std::optional<std::string>(server.importFailure());
    if (failure) {
        // With --json the object carrying the failure still goes to `out`, and the message also
        // goes to `err`.
        if (o.json)
            out << areaResultJson(ws, replay, failure);
        err << *failure << "\n";
        return ExitFailure;
    }
    // The start year can only be chosen now, because it is looked up in the imported area's
    // StartYears.
    if (!ChooseStartYear(ws, o, err))
        return ExitUsage;
    return finishReplay(session, replay, o.saveArea, o.json, out, err);
}

} // namespace ravik::cli
