#include "outlook/HuntChoice.h"

#include "app/seasons/RuleHandlers.h"
#include "app/seasons/SeasonDriver.h"
#include "app/seasons/TargetHandlers.h"
#include "app/state/Workspace.h"
#include "hunt/HuntRules.h"

namespace ravik {

namespace {

// The target parts the choice sets, split into the coming season's column as the spin buttons
// under "Tilldelning", "Andel kalv" and "Andel tjur" split them.
void setTargets(Workspace& ws, const HuntChoice& choice)
{
    if (!choice.quotaPerKha && !choice.calfSharePct && !choice.bullShare)
        return;
    if (choice.quotaPerKha)
        ws.targets.QuotaPerKha = *choice.quotaPerKha;
    if (choice.calfSharePct)
        ws.model.CalfShareTarget = *choice.calfSharePct;
    if (choice.bullShare)
        ws.targets.BullShareTarget = *choice.bullShare;
    Adjusttarget(ws);
}

// Whether the coming season lies after the loaded area's history (always without an area).
bool pastHistory(const Workspace& ws)
{
    return !ws.model.AreaLoaded
           || std::int64_t{ws.area.StartYearIndex} + ws.hunt.SeasonIndex > ws.area.AreaHeader.YearsWithHarvest;
}

// A click on a cell of the rules table. The table refuses clicks while historical harvests are
// replayed, by a test on the season count alone that also holds after the replay of a later
// start year has ended; the seasons that follow hunt no historical harvest, so there the table
// takes the click.
void clickRulesTable(Workspace& ws, int column, int row)
{
    if (pastHistory(ws))
        StringGrid3SelectCell(ws.rules, ws.host, column, row, false);
    else
        StringGrid3SelectCell(ws, column, row);
}

} // namespace

void ApplyHuntChoice(Workspace& ws, const HuntChoice& choice)
{
    // Hunting already under way (an area's replay has ended): the target is set now, for the
    // coming season and every one after it; before hunting the first press takes it.
    if (ws.model.HuntMode)
        setTargets(ws, choice);
    ws.controls.set(ControlId::chk_kvotering, choice.kvotering ? 1 : 0);
    for (const HuntChoice::Rule& rule : choice.rules) {
        if (ws.rules.RulesGrid[1][static_cast<std::size_t>(rule.row)] == "Nej")
            clickRulesTable(ws, 1, rule.row);
        clickRulesTable(ws, 2, rule.row);
        RegelformFromChange(ws, rule.low);
        RegelformToChange(ws, rule.high);
        RegelformSave(ws);
    }
}

std::optional<std::string> PressNextSeason(Workspace& ws, const HuntChoice& choice)
{
    auto overrideTargets = [&choice](Workspace& w) { setTargets(w, choice); };
    ws.lastFailure.clear();
    SpeedButton1Click(ws, overrideTargets);
    if (ws.lastFailure.empty())
        return std::nullopt;
    return ws.lastFailure;
}

} // namespace ravik
