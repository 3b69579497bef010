/*
 * Copies the hunt's targets, goals and rules tables into the window state's grids. It also fills
 * in, for each targets cell, whether it can be edited, fills in, for each goal row, whether that
 * goal is unmet, and copies the rule dialog.
 */
#include "app/seasons/HuntTables.h"

#include "app/seasons/TargetHandlers.h"
#include "app/state/Workspace.h"

namespace ravik {

namespace {

template <typename Texts>
void copyTexts(const Texts& texts, TextGrid& grid)
{
    // A cell is written only when its text differs from the grid's. Column c of the texts maps to
    // grid column c, and row r to grid row r.
    for (std::size_t c = 0; c < texts.size(); ++c)
        for (std::size_t r = 0; r < texts[c].size(); ++r)
            if (grid.cell(static_cast<int>(c), static_cast<int>(r)) != texts[c][r])
                grid.setCell(static_cast<int>(c), static_cast<int>(r), texts[c][r]);
}

} // namespace

void ShowHuntTables(Workspace& ws)
{
    MainWindowState& v = ws.view;
    copyTexts(ws.targets.TargetsGrid, v.targetsGrid);
    for (int c = 0; c < TargetsGridColumns; ++c)
        for (int r = 0; r < TargetsGridRows; ++r)
            v.targetsEditable[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = StringGrid2CellEditable(ws, c, r);
    copyTexts(ws.goals.GoalsGrid, v.goalsGrid);
    copyTexts(ws.rules.RulesGrid, v.rulesGrid);
    for (int r = 0; r < GoalsGridRows; ++r)
        v.goalsUnmet[static_cast<std::size_t>(r)] = goalUnmet(ws.goals, r, v.decimalSeparator);
    v.ruleDialog = ws.rules.Dialog;
}

} // namespace ravik
