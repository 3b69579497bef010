// The pages show the hunt's tables through the window state.
#include "app/seasons/HuntTables.h"
#include "app/seasons/TargetHandlers.h"
#include "app/state/Workspace.h"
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

    // In season 2 only the targets of its column (3) for bulls, cows and calves are open ('x').
    const char* const editable[TargetsGridRows] = {
        "........", "...x....", "...x....", "...x....", "........", "........", "........",
        "........", "........", "........", "........", "........", "........",
    };
    const MainWindowState& v = p.ws.view;
    for (int c = 0; c < TargetsGridColumns; ++c)
        for (int r = 0; r < TargetsGridRows; ++r) {
            EXPECT_EQ(v.targetsGrid.cell(c, r), p.cell(c, r));
            EXPECT_EQ(v.targetsEditable[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)],
                      editable[r][c] == 'x')
                << "column " << c << ", row " << r;
        }
    EXPECT_EQ(v.goalsGrid.cell(1, 1), "9,99");
    // Unmet after the first start: the reproduction asked for, the use of the harvest targets
    // (90 % asked, none yet) and the load on young forest (160 over the 130 allowed).
    const bool unmet[GoalsGridRows] = {false, true, false, false, false, false, true, true};
    for (int r = 0; r < GoalsGridRows; ++r)
        EXPECT_EQ(v.goalsUnmet[static_cast<std::size_t>(r)], unmet[r]) << "goal row " << r;
    EXPECT_EQ(v.rulesGrid.cell(1, 2), "Ja");
    EXPECT_TRUE(v.ruleDialog.Open);
    EXPECT_EQ(v.ruleDialog.From, 3);
}
