/*
 * Forwards the window's events on the rules table, the rule dialog and the goals table to the
 * functions that work on the workspace's rules and goals. Each call adds the parts of the
 * workspace it needs, such as the host, the targets or the decimal separator.
 */
#include "app/seasons/RuleHandlers.h"

#include "app/state/Workspace.h"
#include "app/view/Labels.h"
#include "hunt/GoalsTable.h"
#include "hunt/HuntRules.h"

namespace ravik {

void StringGrid3SelectCell(Workspace& ws, int column, int row)
{
    // Whether the rules table is locked comes from the "Historiska data" box, the season index and
    // the area's years with harvest. rulesLocked makes the decision.
    const bool locked = rulesLocked(ws.controls[ControlId::chk_stats] != 0, ws.hunt.SeasonIndex,
                                    ws.area.AreaHeader.YearsWithHarvest);
    StringGrid3SelectCell(ws.rules, ws.host, column, row, locked);
}

void RegelformFromChange(Workspace& ws, int from)
{
    RuleDialogFromChange(ws.rules, from);
}

void RegelformToChange(Workspace& ws, int to)
{
    RuleDialogToChange(ws.rules, ws.host, to);
}

void RegelformSave(Workspace& ws)
{
    RuleDialogSave(ws.rules, ws.host);
}

void RegelformClose(Workspace& ws)
{
    RuleDialogClose(ws.rules);
}

void Stringgrid5Click(Workspace& ws, int column, int row)
{
    if (Stringgrid5CanSelect(column, row))
        ws.view.goalsSelection = {column, row};
}

void Stringgrid5KeyEnter(Workspace& ws)
{
    // Labels runs only when the enter handler reports the goals as read. Any other result leaves
    // the indicators as they are.
    if (Stringgrid5Enter(ws.goals, ws.targets, ws.host, ws.view.decimalSeparator) == GoalsEnterResult::Read)
        Labels(ws);
}

} // namespace ravik
