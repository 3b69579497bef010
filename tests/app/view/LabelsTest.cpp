/*
 * Tests Labels, which reads the workspace's model, targets, hunt state and controls and writes the
 * page labels, chart texts, summary grid, goals column, targets grid and evaluation table as text
 * in the view. The fixture sets one year by hand, so each expected string can be traced from its
 * numbers; the view's decimal separator is a comma unless a test changes it. The targets grid
 * keeps one column per season: it is filled from the model before hunting, carried forward each
 * season while hunting, and left alone while the estimation timer runs. When a step fails, Labels
 * stops, keeps what it already wrote and reports one message.
 */
#include "app/view/Labels.h"
#include "app/state/Workspace.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace ravik;
using ravik::test::TestWorkspace;

namespace {

// A hand-made state of the latest year: 250 kHa of hunting area, 2000 animals in winter.
struct LabelsFixture : ::testing::Test
{
    LabelsFixture()
    {
        ModelState& m = ws().model;
        // 250 kHa is the divisor of every per-1000-ha figure: 2000 animals in winter give 8,0 and
        // the harvest of 1000 gives 4,0.
        m.HuntingAreaKha = 250;
        m.LandAreaHa = 250000;
        m.UrbanShare = 4;
        m.OpenLandShare = 26;
        m.ForestLandShare = 65;
        m.YoungForestShare = 5;
        m.WinterTotal = 2000;
        m.WinterBulls = 500.4;
        m.WinterCows = 799.6;
        m.WinterCalves = 700;
        m.WinterDensity = 8;
        m.SummerBulls = 300;
        m.SummerCows = 700;
        m.SummerAdults = 1000;
        m.HarvestBulls = 200;
        m.HarvestCows = 300;
        m.HarvestAdults = 500;
        m.HarvestCalves = 500;
        m.HarvestTotal = 1000;
        m.HarvestCapitalBulls = 50;
        m.HarvestWeightBulls = 40000;
        m.HarvestWeightCows = 45000;
        m.HarvestWeightCalves = 40000;
        m.CalvesPerCow = 0.6789;
        m.WinterBullMeanAge = 3.04;
        m.WinterCowMeanAge = 5.15;
        m.HarvestBullMeanAge = 2.5;
        m.HarvestCowMeanAge = 4.25;
        m.TargetWinterDensity = 8;
        m.SimulatedDensity = 8.01234;
        m.TheoryHarvest = 3;
        m.TheoryReproduction = 0.68;
        m.CurrentCarryingCapacity = 25.52;
        m.AreaCarryingCapacity = 220;
        // The area label names no area, so the targets grid's first column comes from the model,
        // not from an area's history.
        ws().view.label(LabelId::LOmrade) = "Område: Inget område är valt";
        ws().CurrentYear = 2026;
        ws().targets.QuotaBulls = 200.4f;
        ws().targets.QuotaCows = 300.0f;
        ws().targets.QuotaCalves = 499.6f;
    }

    Workspace& ws() { return t.ws; }
    ModelState& m() { return t.ws.model; }
    const std::string& label(LabelId id) { return t.ws.view.label(id); }
    // Grid helpers take the column first, then the row; goal reads column 2 of the goals grid.
    const std::string& summary(int c, int r) { return t.ws.view.summaryGrid.cell(c, r); }
    const std::string& target(int c, int r)
    {
        return t.ws.targets.TargetsGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    }
    const std::string& goal(int r) { return t.ws.goals.GoalsGrid[2][static_cast<std::size_t>(r)]; }
    const std::string& evaluation(int c, int r) { return t.ws.view.evaluationGrid.cell(c, r); }

    TestWorkspace t;
};

} // namespace

TEST_F(LabelsFixture, WritesTheLabelsOfThePagesInTheirFormats)
{
    Labels(ws());
    // No message from the host means every step ran.
    EXPECT_TRUE(t.host.messages().empty());
    // Worked values: calf share 500 of 1000 shot is 50 %, the bull share 300 of 1000 summer adults
    // is 30 %, and 8.01234 is shown to three decimals as 8,012.
    const std::pair<LabelId, const char*> expected[] = {
        {LabelId::LSlaktviktkonsttjur, "Slaktvikt tjur (max):185 kg"},
        {LabelId::LSlaktviktkonstko, "Slaktvikt hondjur (max):165 kg"},
        {LabelId::LKalvandel, "Andel kalv i avskjutning: 50 %"},
        {LabelId::LTjurandel, "Andel tjur (simulerad tjurobs): 30 %"},
        {LabelId::LDensityset, "Vinterstam: 8,0 per 1000 ha"},
        {LabelId::LDensityreal, "8,012"},
        {LabelId::LVargmortalitet, "120"},
        {LabelId::LBjornmortalitet, "6"},
        {LabelId::LAlgbonitet, "0"},
        {LabelId::LBarkraftovrigmark, "22,0 älgar per kHa"},
        {LabelId::LUnskogskonstant, "Ungskogskonstanten: 5:1"},
        {LabelId::LKalvdodlighet, "3%     3%"},
        {LabelId::LKorisk, "Korisk 50 %"},
        {LabelId::LSexratio, "Kalvkvot kvigkalv:tjurkalv 48:52"},
        {LabelId::LHarvest, "Avskjutning: 3,0 per 1000 ha"},
        {LabelId::Lreprod, "Reproduktion: 0,68 kalv/hondjur"},
        {LabelId::Lwinterdensity, "0"},
        {LabelId::LSpinn_Kalvandel, "50 %"},
    };
    for (auto [id, text] : expected)
        EXPECT_EQ(label(id), text) << labelName(id);

    const ChartState& pie = ws().view.chart(ChartId::Chart3);
    EXPECT_EQ(pie.subFoot, "Aktuell älgbonitet: 25,5 per kHa");
    EXPECT_EQ(pie.title, std::vector<std::string>{"Områdets älgbonitet: 22,0 per kHa"});
    EXPECT_EQ(pie.foot, "Årlig förändring: 0,0 %");
    // Chart feet show the cow age first and the bull age second, to one decimal: 5.15 and 3.04 in
    // winter, 4.25 and 2.5 in the harvest.
    EXPECT_EQ(ws().view.chart(ChartId::Chart1).foot, "5,2   medelålder vinter   3,0");
    EXPECT_EQ(ws().view.chart(ChartId::Chart2).foot, "4,3   medelålder avskjutning   2,5");
    EXPECT_FALSE(ws().view.labelStates[static_cast<std::size_t>(LabelId::LAlgbonitetChange)].visible);

    // The site-quality adjustment in per cent, and the separator of the person's locale.
    ws().calibration.SiteQualityPercent = 97;
    ws().view.decimalSeparator = '.';
    m().AreaLoaded = true;
    Labels(ws());
    EXPECT_EQ(label(LabelId::LAlgbonitet), "-3");
    EXPECT_EQ(label(LabelId::LDensityset), "Vinterstam: 8.0 per 1000 ha");
    EXPECT_TRUE(ws().view.labelStates[static_cast<std::size_t>(LabelId::LAlgbonitetChange)].visible);
}

TEST_F(LabelsFixture, SummaryGridShowsHarvestDensitiesAndQuality)
{
    Labels(ws());
    // Worked values over 250 kHa: cows 300/250 = 1,20, bulls 200/250 = 0,80, capital bulls 50/200
    // = 25 %, calves 500/250 = 2,00, productive land 2000/(250 × 0.96) = 8,3, young forest
    // 2000/(250 × 0.05) = 160, meat (40000 + 45000 + 40000)/250 = 500.
    const std::tuple<int, int, const char*> cells[] = {
        {1, 0, "Fällda Totalt: 4,0 per 1000 ha"},
        {1, 1, "- Ko: 1,20 / Tjur: 0,80 (kapitala: 25 %)"},
        {1, 2, "- Kalvar: 2,00"},
        {1, 4, "Täthetsmått (antal per 1000 ha)"},
        // Per 1000 ha of hunting area, of productive land (96 % of 250 kHa) and of young forest.
        {1, 5, "Jaktareal (250 kHa): 8,0"},
        {1, 6, "Produktiv mark: 8,3"},
        {1, 7, "Ungskog: 160"},
        {3, 0, "Kvalitet (simul. älgobs):"},
        {3, 1, "Kalv/hondjur: 0,68"},
        {3, 2, "Tjurandel: 30 %"},
        {3, 4, "Medelålder vinterstam/tandsnitt"},
        {3, 5, "Tjur: 3,0/2,5 år"},
        {3, 6, "Hondjur: 5,2/4,3 år"},
        {3, 7, "Köttutbyte: 500 (kg/kHa)"},
    };
    for (auto [c, r, text] : cells)
        EXPECT_EQ(summary(c, r), text) << c << "," << r;
    // Columns 0 and 2 and row 3 are left empty as spacers.
    for (int c : {0, 2})
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(summary(c, r), "") << "spacer column " << c;
    EXPECT_EQ(summary(1, 3), "");
    EXPECT_EQ(summary(3, 3), "");

    // Young forest has no density when the other shares leave none for it.
    m().ForestLandShare = 70;
    Labels(ws());
    EXPECT_EQ(summary(1, 7), "Ungskog: --");
    m().ForestLandShare = 65;
    m().YoungForestShare = 0;
    Labels(ws());
    EXPECT_EQ(summary(1, 7), "Ungskog: --");

    // Fewer than one bull shot: the capital share is taken against 1.
    m().HarvestBulls = 0.5;
    m().HarvestCapitalBulls = 0.3;
    Labels(ws());
    EXPECT_EQ(summary(1, 1), "- Ko: 1,20 / Tjur: 0,00 (kapitala: 30 %)");
}

TEST_F(LabelsFixture, WithoutAdultsInSummerTheBullShareTextsStay)
{
    // The first run writes the texts that the run without summer adults must keep; only the goal
    // cell turns to 0.
    Labels(ws());
    m().SummerAdults = 0;
    m().SummerBulls = 0;
    Labels(ws());
    EXPECT_EQ(label(LabelId::LTjurandel), "Andel tjur (simulerad tjurobs): 30 %");
    EXPECT_EQ(summary(3, 2), "Tjurandel: 30 %");
    EXPECT_EQ(goal(2), "0");
}

TEST_F(LabelsFixture, MortalityLabelsShowTheRealisedRateCappedAtTen)
{
    struct Case
    {
        double realised; // winter + summer fraction
        const char* bulls;
        const char* cows;
    };
    // Set position 2 for both sexes.
    const Case cases[] = {
        {0.020, "Tjur\r\n2 %", "Hondjur\r2 %"},   // realised as set
        {0.0249, "Tjur\r\n2 %", "Hondjur\r2 %"},  // rounds to the set value
        {0.0251, "Tjur\r\n3 %", "Hondjur\r3 %"},  // density dependence raises it
        {0.074, "Tjur\r\n7 %", "Hondjur\r7 %"},
        {0.15, "Tjur\r\n10 %", "Hondjur\r10 %"},  // capped at 10
    };
    for (const Case& c : cases) {
        m().WinterMortalityBulls = m().WinterMortalityCows = c.realised / 3;
        m().SummerMortalityBulls = m().SummerMortalityCows = c.realised * 2 / 3;
        Labels(ws());
        EXPECT_EQ(label(LabelId::LTjurdodlighet), c.bulls) << c.realised;
        EXPECT_EQ(label(LabelId::LKododlighet), c.cows) << c.realised;
    }
    // Without adults of a sex in summer its label keeps its text.
    m().SummerBulls = 0;
    m().SummerCows = 0;
    m().WinterMortalityBulls = m().WinterMortalityCows = 0.05;
    Labels(ws());
    EXPECT_EQ(label(LabelId::LTjurdodlighet), "Tjur\r\n10 %");
    EXPECT_EQ(label(LabelId::LKododlighet), "Hondjur\r10 %");
}

TEST_F(LabelsFixture, BullShareTargetFollowsTheSimulatedHarvestBeforeTheFirstSeason)
{
    // Before the first season: the target is the simulated bulls' share of the adult harvest.
    Labels(ws());
    // 200 bulls of 500 adults shot gives 0.4, shown with one decimal.
    EXPECT_FLOAT_EQ(ws().targets.BullShareTarget, 0.4f);
    EXPECT_EQ(label(LabelId::LSpinn_Tjurandel), "40,0 %");

    // From the first season on the target stays and the label has no decimals.
    ws().hunt.SeasonIndex = 1;
    ws().targets.BullShareTarget = 0.555f;
    Labels(ws());
    EXPECT_FLOAT_EQ(ws().targets.BullShareTarget, 0.555f);
    // From a season on, 0.555 is shown rounded to a whole 56 %.
    EXPECT_EQ(label(LabelId::LSpinn_Tjurandel), "56 %");

    // Without sex quotas the label shows no share.
    ws().controls.set(ControlId::chk_kvotering, 0);
    Labels(ws());
    // With the quota box cleared, three dashes stand in the label.
    EXPECT_EQ(label(LabelId::LSpinn_Tjurandel), "---");

    // Nothing shot: the target is left alone.
    ws().hunt.SeasonIndex = 0;
    m().HarvestTotal = 0;
    Labels(ws());
    EXPECT_FLOAT_EQ(ws().targets.BullShareTarget, 0.555f);
}

TEST_F(LabelsFixture, GoalsColumnShowsThePresentState)
{
    ws().hunt.TargetUtilisation = 93;
    Labels(ws());
    // Among these, 25 is the capital share 50/200, 50 the calf share, 93 the utilisation just set
    // and 160 the young-forest density.
    const char* expected[] = {"Nuläge", "0,68", "30", "25", "50", "4,3", "93", "160"};
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(goal(r), expected[r]) << r;

    // The browsing load divides by at least 0.001 % young forest.
    m().YoungForestShare = 0;
    m().HarvestBulls = 0;
    m().HarvestTotal = 0;
    Labels(ws());
    // With no young forest the share is taken as 0.001 %: 2000/(250 × 0.00001) = 800000, written
    // in exponent form.
    EXPECT_EQ(goal(7), "8,000E+05");
    EXPECT_EQ(goal(3), "0");
    EXPECT_EQ(goal(4), "0");
}

TEST_F(LabelsFixture, TargetsGridTakesTheModelledYearBeforeHunting)
{
    Labels(ws());
    // Row by row: year, bulls, cows and calves shot, total, harvest per 1000 ha, two empty rows,
    // winter bulls 500.4 and cows 799.6 rounded to 500 and 800, calves, total and density.
    const char* column1[] = {"2026", "200", "300", "500", "1000", "4,0", "", "", "500", "800", "700", "2000", "8,0"};
    for (int r = 0; r < TargetsGridRows; ++r)
        EXPECT_EQ(target(1, r), column1[r]) << r;
    EXPECT_EQ(target(2, 0), "2027");
    // The next column gets the following year, and the selection moves to its first cell.
    EXPECT_EQ(ws().view.targetsSelection, (GridSelection{2, 0}));
    EXPECT_EQ(label(LabelId::LSpinn_Avskjutning), "4,0");

    // With an area and its history, the first column is the start year's real harvest.
    ws().view.label(LabelId::LOmrade) = "Område: Testområdet, Uppsala";
    ws().controls.set(ControlId::chk_stats, 1);
    ws().view.hooks.startYearHarvest = [] { return YearHarvest{2014, 120, 180, 150}; };
    Labels(ws());
    EXPECT_EQ(target(1, 0), "2014");
    EXPECT_EQ(target(1, 4), "450");
    EXPECT_EQ(target(1, 5), "1,8");
    EXPECT_EQ(target(2, 0), "2015");
}

TEST_F(LabelsFixture, TargetsGridAdvancesWithTheSeasons)
{
    m().HuntMode = true;
    // Every season column is emptied, then season 3's column gets only its year and three targets.
    auto& grid = ws().targets.TargetsGrid;
    for (int c = 1; c < TargetsGridColumns; ++c)
        for (int r = 0; r < TargetsGridRows; ++r)
            grid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].clear();
    grid[3] = {"2028", "10", "20", "30"};
    ws().hunt.SeasonIndex = 3;
    Labels(ws());
    // The season's column is completed and the next one starts with the same target.
    EXPECT_EQ(target(3, 4), "60");
    EXPECT_EQ(target(3, 5), "0,2");
    EXPECT_EQ(target(3, 11), "2000");
    const char* next[] = {"2029", "10", "20", "30", "60", "0,2"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(target(4, r), next[r]) << r;
    EXPECT_EQ(ws().view.targetsSelection, (GridSelection{4, 0}));

    // A person's target for the next season is kept.
    grid[5] = {"", "1", "2", "3"};
    ws().hunt.SeasonIndex = 4;
    Labels(ws());
    EXPECT_EQ(target(5, 1), "1");
    EXPECT_EQ(target(5, 3), "3");
    EXPECT_EQ(target(5, 0), "2030");

    // Past the sixth season every refresh moves the columns one place to the left.
    grid[6] = {"2031", "1", "1", "1"};
    grid[7] = {"2032", "4", "5", "6"};
    ws().hunt.SeasonIndex = 7;
    Labels(ws());
    EXPECT_EQ(target(5, 0), "2031");
    EXPECT_EQ(target(6, 0), "2032");
    EXPECT_EQ(target(6, 4), "15");
    EXPECT_EQ(target(7, 0), "2033");
    EXPECT_EQ(target(7, 1), "4");
    EXPECT_EQ(label(LabelId::LSpinn_Avskjutning), "0,1");
}

TEST_F(LabelsFixture, TargetsGridRestsWhileTheEstimationRuns)
{
    Labels(ws());
    // An enabled estimation timer makes Labels leave the grid alone: the old year stays although
    // CurrentYear changed, the selection stays empty, and the label shows the hand-edited 9,9.
    ws().estimationTimer = ws().timers.add("estimation", 50, false, [] {});
    ws().timers.setEnabled(ws().estimationTimer, true);
    ws().targets.TargetsGrid[1][5] = "9,9";
    ws().CurrentYear = 2030;
    ws().view.targetsSelection = {};
    Labels(ws());
    EXPECT_EQ(target(1, 0), "2026");
    EXPECT_EQ(ws().view.targetsSelection, GridSelection{});
    EXPECT_EQ(label(LabelId::LSpinn_Avskjutning), "9,9");
}

TEST_F(LabelsFixture, EvaluationTableWhileHunting)
{
    HuntState& h = ws().hunt;
    m().HuntMode = true;
    h.SeasonIndex = 1;
    h.ChancesBulls = 400;
    h.ChancesCows = 0;
    h.ChancesCalves = 1000;
    h.LegalChancesBulls = 250;
    h.LegalChancesCows = 600;
    h.LegalChancesCalves = 800;
    h.Week1HarvestBulls = 150;
    h.Week1HarvestCows = 100;
    h.Week1HarvestCalves = 600;
    ws().targets.QuotaBulls = 100;
    ws().targets.QuotaCows = 400;
    ws().targets.QuotaCalves = 500;
    m().HarvestCalves = 0;
    m().HarvestTotal = 500;
    m().HarvestWeightCalves = 0;
    m().OtherDeathsWinterBulls = 10.4;
    m().OtherDeathsSummerBulls = 20;
    m().OtherDeathsWinterCows = 30;
    m().OtherDeathsSummerCows = 40;
    m().OtherDeathsWinterCalves = 5;
    m().OtherDeathsSummerCalves = 5.5;
    m().OtherDeathsWinterAdults = 90;
    m().OtherDeathsSummerTotal = 60;
    Labels(ws());
    // Worked rows: bulls 200/250 legal chances = 80 %; total 500/1650 ≈ 30 %; shot against quota
    // 200/100 is capped at 100 %, week-one 150/100 is 150 %; weight 85000/500 = 170 kg; other
    // deaths 10.4 + 20 ≈ 30 bulls and 90 + 60 = 150 in all.
    const char* rows[][4] = {
        {"200", "300", "0", "500"},
        {"50 %", "30000 %", "0 %", "36 %"},
        {"80 %", "50 %", "0 %", "30 %"},
        {"100 %", "75 %", "0 %", "50 %"},     // capped at 100
        {"150 %", "25 %", "120 %", "85 %"},   // not capped
        {"200 kg", "150 kg", "-", "170 kg"},  // no calf shot: no weight
        {"2,5 år", "4,3 år", "", ""},
        {"3,0 år", "5,2 år", "", ""},
        {"30", "70", "10", "150"},
        {"87 %", "81 %", "0 %", "77 %"},
    };
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(evaluation(c, r), rows[r - 1][c - 1]) << "row " << r << " column " << c;

    // Hunting without sex quotas: no bull or female targets to measure against.
    ws().controls.set(ControlId::chk_kvotering, 0);
    Labels(ws());
    for (int r : {4, 5})
        for (int c : {1, 2})
            EXPECT_EQ(evaluation(c, r), "-") << r << "," << c;
}

TEST_F(LabelsFixture, AFailureAbandonsTheRestAndSaysSo)
{
    Labels(ws());
    ASSERT_TRUE(t.host.messages().empty());

    // All built-up land: the density of productive land divides by zero in the summary grid.
    m().UrbanShare = 100;
    m().WinterTotal = 3000;
    m().CalfShareTarget = 40;
    Labels(ws());
    ASSERT_EQ(t.host.messages().size(), 1u);
    EXPECT_EQ(t.host.messages()[0].text, "Fel i rutinen Labels");
    EXPECT_EQ(t.host.messages()[0].caption, "Ravik");
    EXPECT_EQ(label(LabelId::LKalvandel), "Andel kalv i avskjutning: 40 %"); // written before
    // 3000/250 = 12,0 is written before the failing cell; the calf-share control still shows the
    // 50 % of the first run.
    EXPECT_EQ(summary(1, 5), "Jaktareal (250 kHa): 12,0");
    EXPECT_EQ(summary(1, 6), "Produktiv mark: 8,3"); // the failed cell keeps its text
    EXPECT_EQ(label(LabelId::LSpinn_Kalvandel), "50 %"); // after the failure: not written

    // A target cell that is not a whole number.
    m().UrbanShare = 4;
    t.host.clear();
    m().HuntMode = true;
    ws().hunt.SeasonIndex = 2;
    ws().targets.TargetsGrid[2][0] = "2027";
    // A quota of 12,5 in the season's column is not a whole number and stops the refresh with the
    // same message.
    ws().targets.TargetsGrid[2][1] = "12,5";
    Labels(ws());
    ASSERT_EQ(t.host.messages().size(), 1u);
    EXPECT_EQ(t.host.messages()[0].text, "Fel i rutinen Labels");

    // No hunting area: nothing can be said per 1000 ha.
    t.host.clear();
    // With no hunting area every per-1000-ha figure fails, and only one message is still shown.
    m().HuntingAreaKha = 0;
    Labels(ws());
    EXPECT_EQ(t.host.messages().size(), 1u);
}
