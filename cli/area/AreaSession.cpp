#include "area/AreaSession.h"

#include "app/area/AreaImport.h"
#include "app/state/Workspace.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace ravik::cli {

std::optional<int> CountyEntryFor(const AreaOptions& o, std::ostream& err)
{
    for (int i = 0; i < CountyEntryCount; ++i)
        if (CountyCodeOf(CountyNames[static_cast<std::size_t>(i)]) == o.county)
            return i;
    err << "Länskoden finns inte i menyn \"Område\": " << o.county << "\n";
    return std::nullopt;
}

bool StartAreaSession(CliSession& session, AreaServer& server, std::ostream& err)
{
    server.startIfNeeded();
    Workspace& ws = session.ws;
    ws.serverGet = server.source();
    if (!session.start(err))
        return false;
    // The menu "Område" as the window builds it once it is shown.
    LoadAreaNames(ws);
    // Past the welcome and the hunt reset that follow the start, as a person would be.
    ws.timers.advanceTo(ws.timers.now() + 1500);
    session.host.clear();
    return true;
}

bool ChooseStartYear(Workspace& ws, const AreaOptions& o, std::ostream& err)
{
    if (!o.startYear)
        return true;
    const std::string wanted = std::to_string(*o.startYear);
    const auto& years = ws.area.StartYears;
    const auto found = std::find(years.begin(), years.end(), wanted);
    if (found == years.end()) {
        err << "Startåret " << wanted << " finns inte bland områdets startår.\n";
        return false;
    }
    // The history replay of the first start year has not begun yet: a new choice starts over.
    ws.controls.userSet(ControlId::Combo_Startyear, static_cast<int>(found - years.begin()));
    return true;
}

} // namespace ravik::cli
