// The pages show the hunt's tables through the window state.
#include "app/seasons/HuntTables.h"
#include "app/seasons/TargetHandlers.h"
#include "support/TestWorkspace.h"
#include "JagaPageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace ravik;
using ravik::test::JagaPage;
using ravik::test::TestWorkspace;

// The pages show the hunt's tables through the window state: every cell, the editable target
// cells, the goals not met and the rule dialog, brought up to date by ShowHuntTables.
TEST(HuntTables, TheWindowStateMirrorsTheHuntsTables)
{
    JagaPage p;
    p.hunting(2);
    p.ws.targets.TargetsGrid[3][1] = "12";
    p.ws.goals.GoalsGrid[1][1] = "9,99"; // a goal the population cannot meet
    p.ws.rules.RulesGrid[1][2] = "Ja";
    p.ws.rules.Dialog.Open = true;
    p.ws.rules.Dialog.From = 3;
    ShowHuntTables(p.ws);

    const MainWindowState& v = p.ws.view;
    for (int c = 0; c < TargetsGridColumns; ++c)
        for (int r = 0; r < TargetsGridRows; ++r) {
            EXPECT_EQ(v.targetsGrid.cell(c, r), p.cell(c, r));
            EXPECT_EQ(v.targetsEditable[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)],
                      StringGrid2CellEditable(p.ws, c, r));
        }
    EXPECT_TRUE(v.targetsEditable[3][1]);
    EXPECT_EQ(v.goalsGrid.cell(1, 1), "9,99");
    for (int r = 0; r < GoalsGridRows; ++r)
        EXPECT_EQ(v.goalsUnmet[static_cast<std::size_t>(r)], goalUnmet(p.ws.goals, r, v.decimalSeparator));
    EXPECT_TRUE(v.goalsUnmet[1]);
    EXPECT_EQ(v.rulesGrid.cell(1, 2), "Ja");
    EXPECT_TRUE(v.ruleDialog.Open);
    EXPECT_EQ(v.ruleDialog.From, 3);
}
