// The handlers of the page "Jaga": the targets grid, the spin buttons, "Kvotering" and targets
// from history, on a whole workspace.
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

namespace {

// The warning that the handlers show when the edited column holds some, but not all, of the bull,
// female and calf targets.
const char* const CellsWarning = "Fyll i jakt på tjur, ko och kalv eller lämna alla tre tomma!";

} // namespace

TEST(TargetsGrid, StartsWithItsRowTitles)
{
    JagaPage p;
    EXPECT_EQ(p.column(0, 0, 12), (std::vector<std::string>{"Avskjutningsmål", "Tjur", "Hondjur", "Kalv", "Total",
                                                            "per 1000 ha", "", "Vinterstam", "Tjur", "Hondjur", "Kalv",
                                                            "Total", "Per 1000 ha"}));
    // A freshly built TargetSet already has these cells filled in, and the first spin button stays
    // disabled until hunting starts.
    const TargetSet created;
    EXPECT_EQ(created.TargetsGrid[1][0], "0");
    EXPECT_EQ(created.TargetsGrid[2][0], "1");
    EXPECT_FALSE(p.ws.view.widget(WidgetId::SpinButton1).enabled);
}

// Worked example: 10 kha at 3.0 per kha gives 30 animals; a 50 % calf share gives 15 calves; the
// other 15 are split 0.54 / 0.46 into 8.1 bulls and 6.9 cows. The grid shows these rounded to 8
// and 7, with a decimal comma.
TEST(TargetsGrid, AdjusttargetShowsTheSplitInWholeAnimals)
{
    JagaPage p;
    p.ws.model.HuntingAreaKha = 10;
    p.ws.model.CalfShareTarget = 50;
    p.ws.targets.BullShareTarget = 0.54f;
    p.ws.targets.QuotaPerKha = 3.0f;
    Adjusttarget(p.ws);
    EXPECT_EQ(p.column(1, 1, 5), (std::vector<std::string>{"8", "7", "15", "30", "3,0"}));
    EXPECT_FLOAT_EQ(p.ws.targets.QuotaBulls, 8.1f);
    EXPECT_FLOAT_EQ(p.ws.targets.QuotaCows, 6.9f);
    EXPECT_FLOAT_EQ(p.ws.targets.QuotaCalves, 15.0f);
    EXPECT_EQ(p.label(LabelId::LSpinn_Avskjutning), "3,0");
    EXPECT_DOUBLE_EQ(p.ws.model.HarvestTotal, 30);
    EXPECT_DOUBLE_EQ(p.ws.model.HarvestPerKha, 3);
}

TEST(TargetsGrid, QuotaSpinButtonStepsByATenthAndNeverGoesBelowZero)
{
    JagaPage p;
    p.ws.targets.QuotaPerKha = 3.0f;
    // A click does nothing while the button is disabled, so the quota is unchanged.
    SpinButton1Click(p.ws, SpinDirection::Up); // disabled before hunting
    EXPECT_EQ(p.ws.targets.QuotaPerKha, 3.0f);

    p.hunting(2);
    SpinButton1Click(p.ws, SpinDirection::Up);
    EXPECT_FLOAT_EQ(p.ws.targets.QuotaPerKha, 3.1f);
    EXPECT_EQ(p.cell(3, 5), "3,1");
    EXPECT_EQ(p.label(LabelId::LSpinn_Avskjutning), "3,1");
    // 0.05 minus the 0.1 step would be negative, so the quota is clamped to exactly 0, and it
    // stays 0 on a further step down.
    p.ws.targets.QuotaPerKha = 0.05f;
    SpinButton1Click(p.ws, SpinDirection::Down);
    EXPECT_EQ(p.ws.targets.QuotaPerKha, 0.0f);
    SpinButton1Click(p.ws, SpinDirection::Down);
    EXPECT_EQ(p.ws.targets.QuotaPerKha, 0.0f);
    EXPECT_EQ(p.cell(3, 4), "0");
}

TEST(TargetsGrid, BeforeHuntingTheShareButtonsMoveTheStrategyBars)
{
    JagaPage p;
    struct Case
    {
        // The handler under test, the bar it should move, the button's direction, and the bar's
        // position before and after the click.
        void (*click)(Workspace&, SpinDirection);
        ControlId bar;
        SpinDirection direction;
        int from, to;
    };
    // Up on the bull-share button lowers Trk_tjurandel by one and Down raises it. That bar stops
    // at 15 and 60; the calf bar stops at 0 and 99.
    const Case cases[] = {
        {SpinButton2Click, ControlId::Trk_tjurandel, SpinDirection::Up, 40, 39},
        {SpinButton2Click, ControlId::Trk_tjurandel, SpinDirection::Down, 40, 41},
        {SpinButton2Click, ControlId::Trk_tjurandel, SpinDirection::Up, 15, 15},
        {SpinButton2Click, ControlId::Trk_tjurandel, SpinDirection::Down, 60, 60},
        {SpinButton3Click, ControlId::Trk_Kalvskytte, SpinDirection::Up, 50, 51},
        {SpinButton3Click, ControlId::Trk_Kalvskytte, SpinDirection::Down, 0, 0},
        {SpinButton3Click, ControlId::Trk_Kalvskytte, SpinDirection::Up, 99, 99},
    };
    // Each case starts from a settled workspace, so a running timer after the click can only come
    // from the click itself.
    for (const Case& c : cases) {
        p.ws.controls.set(c.bar, c.from);
        ASSERT_TRUE(p.ws.runUntilSettled());
        const float share = p.ws.targets.BullShareTarget;
        c.click(p.ws, c.direction);
        EXPECT_EQ(p.ws.controls[c.bar], c.to);
        // A moved bar starts a new model run; the target set itself is not touched.
        EXPECT_EQ(p.ws.timers.enabled(p.ws.runTimer), c.from != c.to);
        EXPECT_EQ(p.ws.targets.BullShareTarget, share);
    }
}

// While hunting, the share buttons re-split the edited column's own total: here 30 animals over 10
// kha, so the column still adds up to 30, at 3,0 per kha.
TEST(TargetsGrid, ShareButtonsReSplitTheColumnWhileHunting)
{
    JagaPage p;
    p.hunting(1);
    p.ws.model.HuntingAreaKha = 10;
    p.cell(2, 1) = "10";
    p.cell(2, 2) = "10";
    p.cell(2, 3) = "10";
    p.ws.model.CalfShareTarget = 26;
    p.ws.targets.BullShareTarget = 0.5f;
    SpinButton3Click(p.ws, SpinDirection::Down); // 25 %: calves round(7.5) = 8, bulls round(11.0) = 11
    EXPECT_EQ(p.ws.model.CalfShareTarget, 25u);
    EXPECT_EQ(p.column(2, 1, 5), (std::vector<std::string>{"11", "11", "8", "30", "3,0"}));
    EXPECT_EQ(p.label(LabelId::LSpinn_Kalvandel), "25 %");
    EXPECT_EQ(p.label(LabelId::LSpinn_Tjurandel), "50 %");

    // Up on the bull-share button adds 0.01 to the share itself while hunting, unlike the bar it
    // moves before hunting.
    SpinButton2Click(p.ws, SpinDirection::Up);
    EXPECT_FLOAT_EQ(p.ws.targets.BullShareTarget, 0.51f);
    EXPECT_EQ(p.label(LabelId::LSpinn_Tjurandel), "51 %");

    // The calf share stays within 0 to 99, the bull share is never below 0 but may pass 1.
    p.ws.model.CalfShareTarget = 99;
    SpinButton3Click(p.ws, SpinDirection::Up);
    EXPECT_EQ(p.ws.model.CalfShareTarget, 99u);
    p.ws.model.CalfShareTarget = 0;
    SpinButton3Click(p.ws, SpinDirection::Down);
    EXPECT_EQ(p.ws.model.CalfShareTarget, 0u);
    p.ws.targets.BullShareTarget = 0.005f;
    SpinButton2Click(p.ws, SpinDirection::Down);
    EXPECT_EQ(p.ws.targets.BullShareTarget, 0.0f);
    p.ws.targets.BullShareTarget = 1.0f;
    SpinButton2Click(p.ws, SpinDirection::Up);
    EXPECT_FLOAT_EQ(p.ws.targets.BullShareTarget, 1.01f);
    EXPECT_TRUE(p.messages().empty());
}

// An empty female cell makes the column unusable: the grid is left exactly as it was and the cell
// warning is shown.
TEST(TargetsGrid, AColumnThatIsNotWholeNumbersIsLeftAsItIs)
{
    JagaPage p;
    p.hunting(1);
    p.cell(2, 1) = "10";
    p.cell(2, 2) = "";
    p.cell(2, 3) = "10";
    p.cell(2, 4) = "20";
    const auto before = p.ws.targets.TargetsGrid;
    SpinButton3Click(p.ws, SpinDirection::Up);
    EXPECT_EQ(p.ws.targets.TargetsGrid, before);
    EXPECT_EQ(p.messages(), std::vector<std::string>{CellsWarning});
    EXPECT_EQ(p.label(LabelId::LSpinn_Kalvandel), "51 %"); // the share itself did change
}

// With 0 bulls, 0 cows and 12 calves the calf share becomes 12 of 12 = 100 %. There are no adults
// to divide, so the bull share is kept, and 12 animals over 10 kha gives 1.2 per kha.
TEST(TargetsGrid, TypedTargetsBecomeTheSeasonsTarget)
{
    JagaPage p;
    p.hunting(1);
    p.ws.model.HuntingAreaKha = 10;
    const float share = p.ws.targets.BullShareTarget;
    p.cell(2, 1) = "0";
    p.cell(2, 2) = "0";
    StringGrid2SetEditText(p.ws, 2, 3, "12");
    EXPECT_EQ(p.cell(2, 3), "12");
    EXPECT_EQ(p.ws.targets.BullShareTarget, share); // no adults: the bull share stays
    EXPECT_EQ(p.ws.model.CalfShareTarget, 100u);
    EXPECT_FLOAT_EQ(p.ws.targets.QuotaPerKha, 1.2f);
    EXPECT_EQ(p.ws.targets.QuotaCalves, 12.0f);
    EXPECT_EQ(p.column(2, 4, 5), (std::vector<std::string>{"12", "1,2"}));
    EXPECT_EQ(p.label(LabelId::LSpinn_Avskjutning), "1,2");

    // 6 bulls and 2 cows give a bull share of 6 / 8 = 0.75, and a column total of 20.
    StringGrid2SetEditText(p.ws, 2, 1, "6");
    StringGrid2SetEditText(p.ws, 2, 2, "2");
    EXPECT_FLOAT_EQ(p.ws.targets.BullShareTarget, 0.75f);
    EXPECT_EQ(p.ws.model.CalfShareTarget, 60u); // 12 of 20
    EXPECT_EQ(p.cell(2, 4), "20");
    EXPECT_TRUE(p.messages().empty());
}

TEST(TargetsGrid, BadOrMisplacedEditsChangeNoTarget)
{
    JagaPage p;
    p.hunting(1);
    p.cell(2, 1) = "5";
    p.cell(2, 2) = "5";
    p.cell(2, 3) = "5";
    const TargetSet before = p.ws.targets;
    const std::uint32_t calves = p.ws.model.CalfShareTarget;
    // Compares the quota, the two shares and the bull count with their values before the bad
    // edits.
    const auto same = [&] {
        return p.ws.targets.QuotaPerKha == before.QuotaPerKha && p.ws.targets.BullShareTarget == before.BullShareTarget
               && p.ws.targets.QuotaBulls == before.QuotaBulls && p.ws.model.CalfShareTarget == calves;
    };

    StringGrid2SetEditText(p.ws, 2, 2, ""); // emptied while typing: not yet handled
    EXPECT_TRUE(same());
    EXPECT_TRUE(p.messages().empty());
    // The typed text stays in its cell, but with the female cell empty the column is incomplete,
    // so only the warning results.
    StringGrid2SetEditText(p.ws, 2, 1, "7"); // the females' cell is empty
    EXPECT_TRUE(same());
    EXPECT_EQ(p.messages(), std::vector<std::string>{CellsWarning});
    EXPECT_EQ(p.cell(2, 1), "7");

    // Cells outside the coming season's targets, and any cell before hunting, take no text.
    p.cell(2, 2) = "5";
    // With hunting(1) only column 2, rows 1 to 3, is editable: column 1, column 3, the year row 0,
    // the total row 4 and the winter row 9 are all refused.
    for (auto [column, row] : {std::pair{1, 1}, {3, 1}, {2, 0}, {2, 4}, {2, 9}}) {
        StringGrid2SetEditText(p.ws, column, row, "40");
        EXPECT_NE(p.cell(column, row), "40") << column << "," << row;
    }
    // Once HuntMode is off, even the editable cell refuses the text.
    p.ws.model.HuntMode = false;
    StringGrid2SetEditText(p.ws, 2, 1, "40");
    EXPECT_EQ(p.cell(2, 1), "7");
    EXPECT_TRUE(same());
}

TEST(TargetsGrid, KeysAndSelection)
{
    JagaPage p;
    // Digits, backspace (8) and enter (13) are accepted; comma, minus, period, letters and space
    // are refused, so only whole numbers that are not negative can be typed.
    for (char32_t key : {U'0', U'5', U'9', char32_t{8}, char32_t{13}})
        EXPECT_TRUE(StringGrid2KeyAllowed(key));
    for (char32_t key : {U',', U'-', U'a', U' ', U'.'})
        EXPECT_FALSE(StringGrid2KeyAllowed(key));
    // The editable column is season + 1; TargetsEditColumn later shows it stops at 7, the grid's
    // last column.
    p.hunting(3); // edit column 4
    EXPECT_TRUE(StringGrid2SelectCell(p.ws, 4, 0));
    EXPECT_TRUE(StringGrid2SelectCell(p.ws, 4, 3));
    EXPECT_TRUE(StringGrid2SelectCell(p.ws, 3, 8));
    // Row 0 of another season's column is refused, while that column's winter row 8 may be
    // selected.
    EXPECT_FALSE(StringGrid2SelectCell(p.ws, 3, 0));
    EXPECT_FALSE(StringGrid2SelectCell(p.ws, 1, 2)); // the two fixed columns
    EXPECT_FALSE(StringGrid2SelectCell(p.ws, 0, 2));
    // Column 8 lies beyond the last column.
    EXPECT_FALSE(StringGrid2SelectCell(p.ws, 8, 2));
    p.hunting(9);
    EXPECT_EQ(TargetsEditColumn(p.ws), 7);
}

TEST(TargetsGrid, AClickSelectsOnlyACellThatMayBeSelected)
{
    JagaPage p;
    p.hunting(3); // edit column 4
    p.ws.view.widget(WidgetId::StringGrid2).enabled = true;
    p.ws.view.targetsSelection = {4, 0};
    struct Click
    {
        int column, row;
        GridSelection after;
    };
    // Each click is applied in turn; after a refused click the selection stays where the previous
    // one put it.
    const Click clicks[] = {
        {4, 2, {4, 2}}, // a target of the coming season
        {3, 0, {4, 2}}, // a past season's year: refused, the selection stays
        {1, 5, {4, 2}}, // a fixed column
        {5, 9, {5, 9}}, // the winter rows of any season
        {4, 0, {4, 0}},
    };
    for (const Click& c : clicks) {
        StringGrid2Click(p.ws, c.column, c.row);
        EXPECT_EQ(p.ws.view.targetsSelection, c.after) << c.column << "," << c.row;
    }
    // A grid that is not yet enabled takes no clicks.
    p.ws.view.widget(WidgetId::StringGrid2).enabled = false;
    StringGrid2Click(p.ws, 4, 1);
    EXPECT_EQ(p.ws.view.targetsSelection, (GridSelection{4, 0}));
}

TEST(Kvotering, TogglesTheBullShareButtonAndTheCowSparingControl)
{
    JagaPage p;
    p.hunting(1);
    p.ws.targets.BullShareTarget = 0.6f;
    // Unchecking the box through userSet disables the bull-share button, enables trk_korisk and
    // shows "---" in place of the share, and a click on the disabled button changes nothing.
    p.ws.controls.userSet(ControlId::chk_kvotering, 0);
    EXPECT_FALSE(p.ws.view.widget(WidgetId::SpinButton2).enabled);
    EXPECT_TRUE(p.ws.view.control(ControlId::trk_korisk).enabled);
    EXPECT_EQ(p.label(LabelId::LSpinn_Tjurandel), "---");
    const float share = p.ws.targets.BullShareTarget;
    SpinButton2Click(p.ws, SpinDirection::Up);
    EXPECT_EQ(p.ws.targets.BullShareTarget, share);

    // The widgets follow the box even when code sets it, not only when the person clicks it.
    p.ws.controls.set(ControlId::chk_kvotering, 1); // checked by code, as leaving advanced mode does
    EXPECT_TRUE(p.ws.view.widget(WidgetId::SpinButton2).enabled);
    EXPECT_FALSE(p.ws.view.control(ControlId::trk_korisk).enabled);
    EXPECT_EQ(p.label(LabelId::LSpinn_Tjurandel), "60 %");
}

TEST(Runstats, TakesAHistoricalYearsHarvestAsItsSeasonsTarget)
{
    JagaPage p;
    std::vector<HistoricalYear> years(14);
    for (int i = 1; i < 14; ++i)
        years[static_cast<std::size_t>(i)] = {2011 + i, 30 + i, 20, 40, 12500, 3, 4, 5, 1.5 + i, 7};
    p.ws.area.AreaHeader.YearsWithHarvest = 12;
    p.ws.area.StartYearIndex = 2;
    p.ws.model.HuntingAreaKha = 25;
    p.ws.model.LandAreaHa = 250000;

    // Worked example for index 3: 33 + 20 + 40 = 93 animals, and 93 / 25 kha = 3.72, shown as
    // "3,7". The bull share is 33 / 53 ≈ 0.62 and the calf share is 40 / 93 ≈ 43 %.
    Runstats(p.ws, 3, years); // the second season: column 2
    EXPECT_EQ(p.column(2, 0, 5), (std::vector<std::string>{"2014", "33", "20", "40", "93", "3,7"}));
    EXPECT_EQ(p.ws.targets.QuotaBulls, 33.0f);
    EXPECT_FLOAT_EQ(p.ws.targets.QuotaPerKha, 93.0f / 25);
    EXPECT_FLOAT_EQ(p.ws.targets.BullShareTarget, 33.0f / 53);
    EXPECT_EQ(p.ws.model.CalfShareTarget, 43u); // 40 of 93
    EXPECT_EQ(p.ws.hunt.TrafficBulls, 3);
    EXPECT_EQ(p.ws.hunt.TrafficCows, 4);
    EXPECT_EQ(p.ws.hunt.TrafficCalves, 5);
    ASSERT_GE(p.ws.model.Rov.Vargrevir.size(), 3u);
    // 4.5 is row 3's 1.5 + i, stored at the season's index 2.
    EXPECT_EQ(p.ws.model.Rov.Vargrevir[2], 4.5);
    EXPECT_EQ(p.ws.model.Rov.Bjornpop[2], 7);
    EXPECT_DOUBLE_EQ(p.ws.model.YoungForestShare, 5.0);
    EXPECT_EQ(p.label(LabelId::LSpinn_Avskjutning), "3,7");
    EXPECT_EQ(p.label(LabelId::LSpinn_Kalvandel), "43 %");
    EXPECT_EQ(p.label(LabelId::LSpinn_Tjurandel), "62 %");

    // Index 11 is year 2011 + 11 = 2022, which falls in the last column, 7.
    Runstats(p.ws, 11, years); // from the seventh season on, the last column
    EXPECT_EQ(p.cell(7, 0), "2022");

    // No such year with harvest, or a year before the start year: nothing changes.
    const auto grid = p.ws.targets.TargetsGrid;
    const float quota = p.ws.targets.QuotaPerKha;
    // 13 lies past the 12 years with harvest, 1 and 0 lie before start year index 2, and 40 lies
    // far out of range; none of them changes the grid or the quota.
    for (std::uint32_t i : {13u, 1u, 0u, 40u})
        Runstats(p.ws, i, years);
    EXPECT_EQ(p.ws.targets.TargetsGrid, grid);
    EXPECT_EQ(p.ws.targets.QuotaPerKha, quota);
}
