// The handlers of the page "Mål och Regler": the rules table and the goals table.
#include "app/seasons/RuleHandlers.h"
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

TEST(RulesPage, RulesAreLockedWhileTheHistoryIsReplayed)
{
    JagaPage p;
    p.ws.area.AreaHeader.YearsWithHarvest = 12;
    p.ws.controls.set(ControlId::chk_stats, 1);
    // With chk_stats ticked, the rules grid refuses the click: the cell keeps "Nej" and one
    // message is posted.
    StringGrid3SelectCell(p.ws, 1, 1);
    EXPECT_EQ(p.ws.rules.RulesGrid[1][1], "Nej");
    EXPECT_EQ(p.messages().size(), 1u);

    p.ws.controls.set(ControlId::chk_stats, 0);
    StringGrid3SelectCell(p.ws, 1, 1);
    StringGrid3SelectCell(p.ws, 2, 1);
    // With the box unticked, From 3 and To 2 are saved as week 3 for both ends, so a To below the
    // From is raised to it.
    RegelformFromChange(p.ws, 3);
    RegelformToChange(p.ws, 2);
    RegelformSave(p.ws);
    EXPECT_EQ(p.ws.rules.RulesGrid[2][1], "Från jaktvecka 3 t.o.m. jaktvecka 3");
}

TEST(GoalsPage, AClickSelectsOnlyAGoalCell)
{
    JagaPage p;
    // Only the cell (1,7) moves the selection; header row 0, row 8 and the other columns leave it
    // at (1,3).
    for (auto [column, row] : {std::pair{1, 3}, {0, 3}, {2, 3}, {1, 0}, {1, 8}, {1, 7}}) {
        Stringgrid5Click(p.ws, column, row);
        EXPECT_EQ(p.ws.view.goalsSelection, (GridSelection{1, column == 1 && row == 7 ? 7 : 3}))
            << column << "," << row;
    }
}

TEST(GoalsPage, EnterReadsTheGoalsAndRefreshesTheCurrentValues)
{
    JagaPage p;
    p.ws.goals.GoalsGrid[1][2] = "45";
    p.ws.goals.GoalsGrid[2][1] = "";
    Stringgrid5KeyEnter(p.ws);
    EXPECT_FLOAT_EQ(p.ws.targets.GoalBullShare, 45);
    EXPECT_FALSE(p.ws.goals.GoalsGrid[2][1].empty()); // "Nuläge" written by the indicator refresh

    // A malformed "4,,5" keeps GoalBullShare at 45, posts one message and skips the refresh that
    // would fill "Nuläge".
    p.ws.goals.GoalsGrid[1][2] = "4,,5";
    p.ws.goals.GoalsGrid[2][1] = "";
    Stringgrid5KeyEnter(p.ws);
    EXPECT_FLOAT_EQ(p.ws.targets.GoalBullShare, 45);
    EXPECT_TRUE(p.ws.goals.GoalsGrid[2][1].empty());
    EXPECT_EQ(p.messages().size(), 1u);
}
