// The rules table with its dialog and the week test, and the goals table.
#include "core/Host.h"
#include "hunt/GoalsTable.h"
#include "hunt/GridNumbers.h"
#include "hunt/HuntRules.h"

#include <gtest/gtest.h>

using namespace ravik;

namespace {

// RulesPage pairs a rules table with a scripted host so a test can click cells and drive the
// interval dialog. Each test or case builds its own page, so no rule state or host message carries
// over from one case to the next.
struct RulesPage
{
    HuntRules rules;
    ScriptedHost host;

    // Column 1 toggles a rule on or off, and column 2 opens the interval dialog for that row.
    // Passing locked as true stands for the lock that rulesLocked reports during a historical
    // replay; the default false leaves the rules free to change.
    void click(int column, int row, bool locked = false) { StringGrid3SelectCell(rules, host, column, row, locked); }
    // Grid columns are indexed first and rows second. Row 0 holds the headers and rows 1 to 4 the
    // four rules, so callers pass a rule row from 1 to 4.
    const std::string& active(int row) const { return rules.RulesGrid[1][static_cast<std::size_t>(row)]; }
    const std::string& interval(int row) const { return rules.RulesGrid[2][static_cast<std::size_t>(row)]; }
    // Switches the rule on if needed and saves the interval through the dialog.
    void save(int row, int from, int to)
    {
        // The check is needed because a column 1 click toggles the rule. Clicking a rule that is
        // already on would switch it off before the dialog opens.
        if (active(row) == "Nej")
            click(1, row);
        // From is set before To because RuleDialogToChange checks the new To against From. An
        // ASSERT in this void helper only leaves the helper, but the calling test is still marked
        // failed.
        click(2, row);
        RuleDialogFromChange(rules, from);
        RuleDialogToChange(rules, host, to);
        ASSERT_TRUE(RuleDialogSave(rules, host));
    }
};

} // namespace

// In a fresh table every rule row shows "Nej" with an empty interval cell, and rule(row) agrees
// that the rule is off.
TEST(RulesTable, StartsWithEveryRuleOff)
{
    HuntRules r;
    EXPECT_EQ(r.RulesGrid[0][0], "REGLER: Avstå att skjuta:");
    EXPECT_EQ(r.RulesGrid[1][0], "Aktiv");
    EXPECT_EQ(r.RulesGrid[2][0], "Begränsning (veckor eller intervall)");
    EXPECT_EQ(r.RulesGrid[0][4], "- tjur (taggintervall t.ex. 2-4)");
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(r.RulesGrid[1][static_cast<std::size_t>(row)], "Nej");
        EXPECT_EQ(r.RulesGrid[2][static_cast<std::size_t>(row)], "");
        EXPECT_FALSE(r.rule(row).Active);
    }
}

// Each case runs one rule through the whole cycle: on without an interval, dialog, save, off, on
// again, reopen and close. Week rules show "jaktvecka" right after saving but "vecka" once they
// are switched on again. The antler rule on row 4 shows the same tag text both times.
TEST(RulesTable, EveryStateShowsItsText)
{
    struct Case
    {
        int row, from, to;
        const char* saved;
        const char* shownAgain;
    };
    const Case cases[] = {
        {1, 1, 2, "Från jaktvecka 1 t.o.m. jaktvecka 2", "Från vecka 1 t.o.m. vecka 2"},
        {3, 4, 21, "Från jaktvecka 4 t.o.m. jaktvecka 21", "Från vecka 4 t.o.m. vecka 21"},
        {4, 2, 4, "Mellan 2 och 4 taggar", "Mellan 2 och 4 taggar"},
    };
    for (const Case& c : cases) {
        // A fresh page per case makes each row start off, so the first click always turns the rule
        // on.
        RulesPage p;
        p.click(1, c.row); // on, without interval
        EXPECT_EQ(p.active(c.row), "Ja");
        EXPECT_EQ(p.interval(c.row), "Klicka här för att sätta intervall");
        EXPECT_TRUE(p.rules.rule(c.row).Active);
        EXPECT_FALSE(p.rules.rule(c.row).IntervalSet);

        p.click(2, c.row); // the dialog shows week 1 for a rule without interval
        ASSERT_TRUE(p.rules.Dialog.Open);
        EXPECT_EQ(p.rules.Dialog.Rule, c.row);
        EXPECT_EQ(p.rules.Dialog.From, 1);
        EXPECT_EQ(p.rules.Dialog.To, 1);
        RuleDialogFromChange(p.rules, c.from);
        RuleDialogToChange(p.rules, p.host, c.to);
        ASSERT_TRUE(RuleDialogSave(p.rules, p.host));
        EXPECT_FALSE(p.rules.Dialog.Open);
        EXPECT_EQ(p.interval(c.row), c.saved);
        EXPECT_EQ(p.rules.rule(c.row).Low, c.from);
        EXPECT_EQ(p.rules.rule(c.row).High, c.to);
        EXPECT_TRUE(p.rules.rule(c.row).IntervalSet);

        // Switching a rule off shows a single blank rather than an empty cell. The check at the
        // second "on again" click shows that Low and High survive, because the saved text comes
        // back.
        p.click(1, c.row); // off: the saved interval is kept behind a blank
        EXPECT_EQ(p.active(c.row), "Nej");
        EXPECT_EQ(p.interval(c.row), " ");
        EXPECT_FALSE(p.rules.rule(c.row).Active);

        p.click(1, c.row); // on again
        EXPECT_EQ(p.interval(c.row), c.shownAgain);
        p.click(2, c.row); // the dialog opens on the saved interval
        EXPECT_EQ(p.rules.Dialog.From, c.from);
        EXPECT_EQ(p.rules.Dialog.To, c.to);
        // Closing the dialog without saving leaves the cell text as it was. Across the whole cycle
        // no message is posted.
        RuleDialogClose(p.rules);
        EXPECT_EQ(p.interval(c.row), c.shownAgain);
        EXPECT_TRUE(p.host.messages().empty());
    }
}

// The clicks fall on the label column, the header row, column 2 of a rule that is off (2,1), an
// extra column, and rows 5 and -1 outside the table. None of them changes a cell or opens the
// dialog.
TEST(RulesTable, ClicksOutsideTheRuleCellsChangeNothing)
{
    RulesPage p;
    const HuntRules before = p.rules;
    // The first pair is spelled std::pair{0, 1} so that the remaining braced pairs in the list
    // deduce the same type.
    for (auto [column, row] : {std::pair{0, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 2}, {1, 5}, {1, -1}})
        p.click(column, row);
    EXPECT_EQ(p.rules.RulesGrid, before.RulesGrid);
    EXPECT_FALSE(p.rules.Dialog.Open);
}

// When To is set earlier than From, To is raised to From (5 here) and exactly one message is
// posted.
TEST(RulesTable, DialogRefusesAnIntervalThatEndsBeforeItStarts)
{
    RulesPage p;
    p.click(1, 2);
    p.click(2, 2);
    RuleDialogFromChange(p.rules, 5);
    RuleDialogToChange(p.rules, p.host, 3);
    EXPECT_EQ(p.rules.Dialog.To, 5);
    ASSERT_EQ(p.host.messages().size(), 1u);
    EXPECT_EQ(p.host.messages()[0].text, "TILL-datum kan inte vara före FRÅN-datum!");

    // "Från och med" moved past "Till och med": "Spara" corrects and stays open.
    RuleDialogFromChange(p.rules, 9);
    EXPECT_FALSE(RuleDialogSave(p.rules, p.host));
    EXPECT_TRUE(p.rules.Dialog.Open);
    EXPECT_EQ(p.rules.Dialog.To, 9);
    EXPECT_EQ(p.host.messages().size(), 2u);
    EXPECT_FALSE(p.rules.TwinCalfRule.IntervalSet);
    EXPECT_TRUE(RuleDialogSave(p.rules, p.host));
    EXPECT_EQ(p.interval(2), "Från jaktvecka 9 t.o.m. jaktvecka 9");
    // The lists end at 20 and 21.
    p.click(2, 2);
    // From is clamped to 20 and To to 21 when both are set to 30.
    RuleDialogFromChange(p.rules, 30);
    RuleDialogToChange(p.rules, p.host, 30);
    EXPECT_EQ(p.rules.Dialog.From, 20);
    EXPECT_EQ(p.rules.Dialog.To, 21);
}

// The cases put the boundary at years minus one. With 12 years, seasons 0 and 10 are locked and
// season 11 is not. With 1 year, season 0 is already free, and a non-historical run is never
// locked in these cases.
TEST(RulesTable, LockedWhileHistoricalSeasonsAreAhead)
{
    struct Case
    {
        bool historical;
        std::int32_t season, years;
        bool locked;
    };
    const Case cases[] = {{true, 0, 12, true}, {true, 10, 12, true}, {true, 11, 12, false},
                          {true, 0, 1, false}, {false, 0, 12, false}};
    for (const Case& c : cases)
        EXPECT_EQ(rulesLocked(c.historical, c.season, c.years), c.locked) << c.season << "/" << c.years;

    // A locked click leaves the rule off and posts the explanation as the only message.
    RulesPage p;
    p.click(1, 1, true);
    EXPECT_EQ(p.active(1), "Nej");
    ASSERT_EQ(p.host.messages().size(), 1u);
    EXPECT_EQ(p.host.messages()[0].text,
              "Regler är inaktiva då historisk avskjutning används. Vänta till historiska avskjutning är slut.");
}

// SwitchOffRules turns every Active cell to "Nej" but keeps IntervalSet, Low and High. Unlike a
// column 1 click, it also keeps the saved interval text in the cell, as row 1 shows. Row 1 is
// SingleCalfRule and row 4 is AntlerRule.
TEST(RulesTable, ResetSwitchesRulesOffAndKeepsTheirIntervals)
{
    RulesPage p;
    p.save(1, 2, 3);
    p.save(4, 1, 5);
    SwitchOffRules(p.rules);
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(p.active(row), "Nej");
        EXPECT_FALSE(p.rules.rule(row).Active);
    }
    EXPECT_TRUE(p.rules.SingleCalfRule.IntervalSet);
    EXPECT_EQ(p.rules.AntlerRule.High, 5);
    EXPECT_EQ(p.interval(1), "Från jaktvecka 2 t.o.m. jaktvecka 3");
}

// Ruleactive returns true when the rule forbids the shot. Rule 1 is set to weeks 2 to 4 and rule 3
// is on without an interval.
TEST(Ruleactive, WeekRulesHoldInTheirWeeksOutsideTheReplayedHistory)
{
    RulesPage p;
    p.save(1, 2, 4);
    p.click(1, 3); // cows: on, but without interval
    // Season 1 of start index 2 is year record 2.
    EXPECT_EQ(seasonRecordIndex(2, 1), 2);
    EXPECT_EQ(seasonRecordIndex(0, 1), 4294967296LL);
    struct Case
    {
        std::int64_t record;
        std::int32_t years;
        bool manual;
        int week, type;
        bool forbids;
    };
    // In these cases type n checks rule row n - 1, so type 2 uses weeks 2 to 4, inclusive at both
    // ends. With 12 years, records 2 and 12 fall inside the replayed history and are allowed.
    // Record 13 is past it and forbidden, and a manual season forbids even inside the history.
    const Case cases[] = {
        {2, 0, false, 3, 2, true},   // beyond the history
        {2, 0, false, 1, 2, false},  // before the interval
        {2, 0, false, 5, 2, false},  // after it
        {2, 0, false, 4, 2, true},
        {2, 12, false, 3, 2, false}, // a replayed historical season
        {12, 12, false, 3, 2, false},
        {13, 12, false, 3, 2, true},
        {2, 12, true, 3, 2, true},   // stepped by hand
        {2, 0, false, 3, 3, false},  // twins: off
        {2, 0, false, 3, 4, false},  // cows: no interval
        {2, 0, false, 3, 5, false},  // no such rule
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ruleactive(p.rules, c.record, c.years, c.manual, c.week, c.type), c.forbids)
            << c.record << " " << c.years << " " << c.manual << " week " << c.week << " type " << c.type;
    // antlerProtected is false while the antler rule is off. After saving 2 to 4 it protects 2, 3
    // and 4 tags but not 1 or 5.
    EXPECT_FALSE(antlerProtected(p.rules, 3));
    p.save(4, 2, 4);
    EXPECT_FALSE(antlerProtected(p.rules, 1));
    EXPECT_TRUE(antlerProtected(p.rules, 2));
    EXPECT_TRUE(antlerProtected(p.rules, 4));
    EXPECT_FALSE(antlerProtected(p.rules, 5));
}

// Goal texts use the decimal separator they are built with: "0,75" for ',' and "0.75" for '.'.
// Reading the factory texts back gives exactly the default TargetSet values.
TEST(GoalsTable, StartsWithTheFactoryGoals)
{
    const GoalsTable g;
    EXPECT_EQ(g.GoalsGrid[0][0], "Målområden");
    EXPECT_EQ(g.GoalsGrid[1][0], "Mål");
    EXPECT_EQ(g.GoalsGrid[2][0], "Nuläge");
    EXPECT_EQ(g.GoalsGrid[3][0], "Enhet");
    const char* goals[] = {"0,75", "40", "15", "50", "4,50", "90", "130"};
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(g.GoalsGrid[1][static_cast<std::size_t>(row)], goals[row - 1]);
    EXPECT_EQ(g.GoalsGrid[0][7], "Belastning på ungskog");
    EXPECT_EQ(g.GoalsGrid[3][7], "älg per 1000 ha ungskog");
    EXPECT_EQ(initialGoalsGrid('.')[1][1], "0.75");

    // Reading the factory texts gives the factory goal values.
    TargetSet read, factory;
    ScriptedHost host;
    ASSERT_EQ(Stringgrid5Enter(g, read, host, ','), GoalsEnterResult::Read);
    // The loop walks seven pointers to members so that every goal field of the read set is
    // compared with the default set.
    for (auto member : {&TargetSet::GoalReproduction, &TargetSet::GoalBullShare, &TargetSet::GoalCapitalBulls,
                        &TargetSet::GoalCalfShare, &TargetSet::GoalCowMeanAge, &TargetSet::GoalUtilisation,
                        &TargetSet::GoalBrowsing})
        EXPECT_EQ(read.*member, factory.*member);
}

// Enter is all or nothing: either every goal is read, or no field of the TargetSet changes.
TEST(GoalsTable, EnterReadsAllGoalsOrNone)
{
    GoalsTable g;
    TargetSet t;
    ScriptedHost host;
    g.GoalsGrid[1][1] = "0,9";
    g.GoalsGrid[1][7] = "95";
    ASSERT_EQ(Stringgrid5Enter(g, t, host, ','), GoalsEnterResult::Read);
    EXPECT_FLOAT_EQ(t.GoalReproduction, 0.9f);
    EXPECT_FLOAT_EQ(t.GoalBrowsing, 95);

    // An empty goal: nothing happens.
    const TargetSet before = t;
    // An empty row 3 returns Incomplete without a message, and the new row 1 value of 0,5 is not
    // applied either.
    g.GoalsGrid[1][3] = "";
    g.GoalsGrid[1][1] = "0,5";
    EXPECT_EQ(Stringgrid5Enter(g, t, host, ','), GoalsEnterResult::Incomplete);
    EXPECT_EQ(t.GoalReproduction, before.GoalReproduction);
    EXPECT_TRUE(host.messages().empty());

    // Goals that are not numbers: a message, and no goal changes, not even those above.
    for (const char* bad : {"1,,5", ",", "4,5,0", "12a"}) {
        g.GoalsGrid[1][3] = bad;
        EXPECT_EQ(Stringgrid5Enter(g, t, host, ','), GoalsEnterResult::NotANumber) << bad;
        EXPECT_EQ(t.GoalReproduction, before.GoalReproduction) << bad;
        EXPECT_EQ(t.GoalCapitalBulls, before.GoalCapitalBulls) << bad;
    }
    ASSERT_EQ(host.messages().size(), 4u);
    EXPECT_EQ(host.messages()[0].text,
              "Målet för \"Andel kapitala tjurar (6-12 år)\" är inget tal: \"1,,5\". Skriv ett tal, till exempel 0,75.");
}

TEST(GoalsTable, KeysAndSelection)
{
    // Digits, the current separator, backspace (8) and carriage return (13) are accepted. Letters,
    // minus, the other separator, space and "ä" are refused. '.' is accepted when it is the
    // separator.
    for (char32_t key : {U'0', U'9', U',', char32_t{8}, char32_t{13}})
        EXPECT_TRUE(Stringgrid5KeyAllowed(key, ',')) << static_cast<int>(key);
    for (char32_t key : {U'a', U'-', U'.', U' ', U'ä'})
        EXPECT_FALSE(Stringgrid5KeyAllowed(key, ',')) << static_cast<int>(key);
    EXPECT_TRUE(Stringgrid5KeyAllowed(U'.', '.'));
    // Only column 1, rows 1 to 7, can be selected. SetEditText on any other cell is ignored, so
    // the grid stays equal to before.
    EXPECT_TRUE(Stringgrid5CanSelect(1, 1));
    EXPECT_TRUE(Stringgrid5CanSelect(1, 7));
    GoalsTable g;
    const GoalsGridTexts before = g.GoalsGrid;
    for (auto [column, row] : {std::pair{0, 1}, {2, 1}, {3, 4}, {1, 0}, {1, 8}}) {
        EXPECT_FALSE(Stringgrid5CanSelect(column, row));
        Stringgrid5SetEditText(g, column, row, "9");
    }
    EXPECT_EQ(g.GoalsGrid, before);
    Stringgrid5SetEditText(g, 1, 4, "45");
    EXPECT_EQ(g.GoalsGrid[1][4], "45");
}

// Rows 1 and 6 turn red when the current value is below the goal, and row 7 when it is above.
// Exponent notation such as "1,235E+04" is read. An empty or non-numeric goal or current value is
// never red.
TEST(GoalsTable, UnmetGoalsArePaintedRed)
{
    struct Case
    {
        int row;
        const char* goal;
        const char* now;
        bool red;
    };
    const Case cases[] = {
        {1, "0,75", "0,68", true},  {1, "0,75", "0,75", false}, {1, "0,75", "0,80", false},
        {6, "90", "89", true},      {6, "90", "100", false},
        {7, "130", "131", true},    {7, "130", "129", false}, // less browsing is better
        {7, "130", "1,235E+04", true},
        {2, "40", "", false},       {2, "", "12", false},     {3, "15", "x", false},
    };
    for (const Case& c : cases) {
        GoalsTable g;
        g.GoalsGrid[1][static_cast<std::size_t>(c.row)] = c.goal;
        g.GoalsGrid[2][static_cast<std::size_t>(c.row)] = c.now;
        EXPECT_EQ(goalUnmet(g, c.row, ','), c.red) << c.row << " " << c.goal << " " << c.now;
    }
}

// parseGridInteger trims spaces and accepts a sign. It rejects empty text, decimals, exponents,
// inner spaces, values too large and letters. parseDisplayNumber reads sign, separator and
// exponent, so "-1,5E+02" gives -150. parseGoalNumber rejects negative goals, and "1E" has no
// exponent digits.
TEST(GridNumbers, IntegersAndDecimalsAsTheCellsHoldThem)
{
    EXPECT_EQ(parseGridInteger("12"), 12);
    EXPECT_EQ(parseGridInteger(" -3 "), -3);
    EXPECT_EQ(parseGridInteger("+7"), 7);
    for (const char* bad : {"", " ", "1,5", "1e3", "3 4", "99999999999", "abc"})
        EXPECT_FALSE(parseGridInteger(bad).has_value()) << bad;
    EXPECT_EQ(parseDisplayNumber("-1,5E+02", ','), -150);
    EXPECT_EQ(parseDisplayNumber("2.5", '.'), 2.5);
    EXPECT_FALSE(parseGoalNumber("-1", ','));
    EXPECT_FALSE(parseDisplayNumber("1E", ','));
}
