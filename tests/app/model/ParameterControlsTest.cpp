/*
 * Exercises the parameter controls of the model pages against a workspace after its first start:
 * the track bars, the clickable fecundity and weight bar charts, the rate and age charts, the
 * cow-mortality up-down during a hunt and the mortality help button. Each test drives the
 * workspace through a handler or `controls.userSet`, then reads back model fields, label texts and
 * the chart points that the view state holds. The fixture's `bar` reaches one point's height by
 * chart, series and age, so the age is also the point index. Several tests need `runUntilSettled`
 * to carry a started run to its end before the labels are checked.
 */
#include "app/model/BarEditors.h"
#include "app/view/InfoWindow.h"
#include "app/view/RateCharts.h"
#include "app/session/WindowHandlers.h"
#include "app/view/AgeCharts.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>

using namespace ravik;
using ravik::test::TestWorkspace;

namespace {

// Each test gets a fresh TestWorkspace that the constructor brings through firstStart, so the
// model, controls and charts start from the first-start values.
struct ParameterControls : ::testing::Test
{
    ParameterControls() { t.firstStart(); }

    Workspace& ws() { return t.ws; }
    const std::string& label(LabelId id) { return t.ws.view.label(id); }
    // Reads point `age` of series `series` with unchecked operator[], so both must lie within what
    // the chart has drawn.
    double bar(ChartId chart, int series, int age)
    {
        return t.ws.view.chart(chart).series[static_cast<std::size_t>(series)].points[static_cast<std::size_t>(age)].y;
    }

    TestWorkspace t;
};

} // namespace

TEST_F(ParameterControls, TrackBarChangeShowsInTheLabelsAfterTheRun)
{
    ws().controls.userSet(ControlId::Trk_density, 120);
    // The run reads its goal at its first tick; the labels follow the run.
    EXPECT_EQ(label(LabelId::LDensityset), "Vinterstam: 8,0 per 1000 ha");
    // Until a run ticks, both the density label and the summary cell at column 1, row 5 keep the
    // first-start value 8,0; the track value 120 shows up only after the run as 12,0.
    EXPECT_EQ(ws().view.summaryGrid.cell(1, 5), "Jaktareal (250 kHa): 8,0");
    // ASSERT ends the test if the run does not settle, since the label checks below would then
    // read the first-start texts.
    ASSERT_TRUE(ws().runUntilSettled());
    EXPECT_EQ(label(LabelId::LDensityset), "Vinterstam: 12,0 per 1000 ha");
    EXPECT_EQ(ws().view.summaryGrid.cell(1, 5), "Jaktareal (250 kHa): 12,0");
    EXPECT_EQ(ws().view.chart(ChartId::Chart1).series[0].points.size(), 20u);

    // Near carrying capacity the realised mortality rises above the set 2 %, capped at 10.
    ws().controls.userSet(ControlId::Trk_density, 250);
    ASSERT_TRUE(ws().runUntilSettled());
    const ModelState& m = ws().model;
    // Realised bull mortality in percent is the winter plus the summer fraction times 100; above
    // 2.5 it is clearly over the set 2 %.
    const double realised = 100 * (m.WinterMortalityBulls + m.SummerMortalityBulls);
    ASSERT_GT(realised, 2.5);
    // The label shows the capped 10 %, not the realised value, with CR LF between the sex and the
    // number.
    EXPECT_EQ(label(LabelId::LTjurdodlighet), "Tjur\r\n10 %");
}

TEST_F(ParameterControls, StrategyBarsOfTheTheoryPageStartNoRun)
{
    ws().controls.userSet(ControlId::trk_harvest, 45);
    ws().controls.userSet(ControlId::trk_reprod, 75);
    // The bar value is shown in tenths for the harvest (45 gives 4,5) and in hundredths for the
    // reproduction (75 gives 0,75), and the model fields take the same numbers.
    EXPECT_EQ(label(LabelId::LHarvest), "Avskjutning: 4,5 per 1000 ha");
    EXPECT_EQ(label(LabelId::Lreprod), "Reproduktion: 0,75 kalv/hondjur");
    EXPECT_DOUBLE_EQ(ws().model.TheoryHarvest, 4.5);
    EXPECT_DOUBLE_EQ(ws().model.TheoryReproduction, 0.75);
    // Unlike Trk_density, these bars leave the run timer off.
    EXPECT_FALSE(ws().timers.enabled(ws().runTimer));
}

TEST_F(ParameterControls, FecundityBarsAreEditedByClickingInAdvancedMode)
{
    // Outside advanced mode the chart is disabled and a click changes nothing.
    const double before = ws().model.Fecundity[5];
    // Before advanced mode is on, the click must leave both Fecundity[5] and the run timer as they
    // were.
    FecundityBarClick(ws(), 5, MouseButton::Left);
    EXPECT_DOUBLE_EQ(ws().model.Fecundity[5], before);
    EXPECT_FALSE(ws().timers.enabled(ws().runTimer));

    mnu_avanceratClick(ws());
    struct Case
    {
        double from;
        MouseButton button;
        double to;
    };
    // Left adds 0.1 and right takes 0.1, clamped to 0..3: 2.95 becomes 3.0, 0.05 becomes 0.0, and
    // a value already at a bound stays there.
    const Case cases[] = {
        {1.0, MouseButton::Left, 1.1}, {1.0, MouseButton::Right, 0.9}, {3.0, MouseButton::Left, 3.0},
        {2.95, MouseButton::Left, 3.0}, {0.05, MouseButton::Right, 0.0}, {0.0, MouseButton::Right, 0.0},
    };
    for (const Case& c : cases) {
        ws().model.Fecundity[7] = c.from;
        // Cleared each round, so every click, even one clamped to no change, must set
        // ParametersChanged again.
        ws().model.ParametersChanged = false;
        FecundityBarClick(ws(), 7, c.button);
        EXPECT_NEAR(ws().model.Fecundity[7], c.to, 1e-12) << c.from;
        EXPECT_TRUE(ws().model.ParametersChanged);
        // Chart6 shows the stored fecundity times FecundityFactor, so a match after each click
        // shows the chart was redrawn.
        EXPECT_NEAR(bar(ChartId::Chart6, 0, 7), c.to * ws().model.FecundityFactor, 1e-12) << "redrawn";
    }
    // The edit is stored and a new run starts from it.
    EXPECT_TRUE(std::filesystem::exists(t.dir.path() / "Data.vrd"));
    EXPECT_EQ(ws().model.TickCount, 0);
    EXPECT_TRUE(ws().timers.enabled(ws().runTimer));
    ASSERT_TRUE(ws().runUntilSettled());
    EXPECT_TRUE(ws().model.RunFinished);

    // Outside the ages nothing happens.
    FecundityBarClick(ws(), 21, MouseButton::Left);
    FecundityBarClick(ws(), -1, MouseButton::Left);
    EXPECT_FALSE(ws().timers.enabled(ws().runTimer));
}

TEST_F(ParameterControls, WeightBarsAreEditedPerSeriesWithinZeroTo300)
{
    mnu_avanceratClick(ws());
    ModelState& m = ws().model;
    const double cow = m.SlaughterWeightFemales[4];
    const double bull = m.SlaughterWeightMales[4];
    // Series 0 edits SlaughterWeightFemales and series 1 SlaughterWeightMales, by 1 per click, up
    // for left and down for right.
    WeightBarClick(ws(), 0, 4, MouseButton::Left);
    WeightBarClick(ws(), 1, 4, MouseButton::Right);
    EXPECT_DOUBLE_EQ(m.SlaughterWeightFemales[4], cow + 1);
    EXPECT_DOUBLE_EQ(m.SlaughterWeightMales[4], bull - 1);
    EXPECT_DOUBLE_EQ(bar(ChartId::Chart4, 0, 4), cow + 1);
    EXPECT_DOUBLE_EQ(bar(ChartId::Chart4, 1, 4), bull - 1);
    EXPECT_TRUE(ws().timers.enabled(ws().runTimer));

    // At the bounds 300 and 0, a click in the outward direction leaves the weight as it is.
    m.SlaughterWeightMales[0] = 300;
    m.SlaughterWeightFemales[20] = 0;
    WeightBarClick(ws(), 1, 0, MouseButton::Left);
    WeightBarClick(ws(), 0, 20, MouseButton::Right);
    EXPECT_DOUBLE_EQ(m.SlaughterWeightMales[0], 300);
    EXPECT_DOUBLE_EQ(m.SlaughterWeightFemales[20], 0);
}

TEST_F(ParameterControls, RateChartsShowTheModelsAgeCurves)
{
    ModelState& m = ws().model;
    m.FecundityFactor = 0.5;
    // A negative fecundity must be drawn as 0, not as a bar below the axis.
    m.Fecundity[3] = -0.2;
    Fekgraph(ws());
    EXPECT_DOUBLE_EQ(bar(ChartId::Chart6, 0, 5), m.Fecundity[5] * 0.5);
    EXPECT_DOUBLE_EQ(bar(ChartId::Chart6, 0, 3), 0.0) << "below zero drawn as empty";
    // Unticking chk_fekunditet redraws Chart6 without the factor, so the bar equals Fecundity[5]
    // itself.
    ws().controls.userSet(ControlId::chk_fekunditet, 0);
    EXPECT_DOUBLE_EQ(bar(ChartId::Chart6, 0, 5), m.Fecundity[5]);

    // With WeightFactorCow 2, age 0 keeps its stored weight while ages from 1 on are doubled.
    m.WeightFactorCow = 2;
    Slaktgraf(ws());
    EXPECT_DOUBLE_EQ(bar(ChartId::Chart4, 0, 0), m.SlaughterWeightFemales[0]) << "calves unscaled";
    EXPECT_DOUBLE_EQ(bar(ChartId::Chart4, 0, 1), 2 * m.SlaughterWeightFemales[1]);

    // The age axes of both pages: the first labelled age is 0, and every bar (0.8 wide for two
    // series) has its room.
    for (ChartId id : {ChartId::Chart4, ChartId::Chart7}) {
        const ChartAxis& a = ws().view.chart(id).bottom;
        ASSERT_GT(a.tickInterval, 0);
        // The first labelled tick at or above a.min is anchor plus interval times ceil((min -
        // anchor) / interval); for example min -0.5, anchor 0, interval 2 gives ceil(-0.25) = 0,
        // so the first label is 0.
        EXPECT_EQ(a.tickAnchor + std::ceil((a.min - a.tickAnchor) / a.tickInterval) * a.tickInterval, 0)
            << static_cast<int>(id);
        // Half of the 0.8 bar width is 0.4, so the axis must reach 0.4 beyond age 0 and beyond the
        // last age, AgeCount - 1.
        EXPECT_LE(a.min, -0.4);
        EXPECT_GE(a.max, AgeCount - 1 + 0.4);
    }

    Dodlighetgraf(ws());
    EXPECT_DOUBLE_EQ(bar(ChartId::Chart7, 0, 0), 6.0);
    EXPECT_DOUBLE_EQ(bar(ChartId::Chart7, 1, 0), 6.0);
    // The rate is drawn in percent, 100 times MortalityByAgeMales.
    EXPECT_DOUBLE_EQ(bar(ChartId::Chart7, 1, 19), 100 * m.MortalityByAgeMales[19]);

    // The pyramids: females to the left at position age + 1, a tenth rounded half to even.
    m.WinterFemales[3] = 12.34;
    m.WinterMales[3] = 12.25;
    // ClearAgeCharts empties the pyramids first, so the age-3 points drawn by Graph are the first
    // in each series.
    ClearAgeCharts(ws());
    Graph(ws(), 3);
    const ChartState& winter = ws().view.chart(ChartId::Chart1);
    EXPECT_EQ(winter.series[0].points[0], (ChartPoint{-12.3, 4}));
    EXPECT_EQ(winter.series[1].points[0], (ChartPoint{12.2, 4}));
}

TEST_F(ParameterControls, UpDownDuringAHistoryReplayReplaysItAgain)
{
    std::vector<std::string> calls;
    // The hooks record the order of the calls; the reset hook clears HuntMode itself.
    ws().view.hooks.huntReset = [&] {
        calls.push_back("reset");
        ws().model.HuntMode = false; // the reset ends the hunt
    };
    ws().view.hooks.startRedrawTimer = [&] { calls.push_back("redraw timer"); };

    // Not without "Historiska data", and not while the message window shows.
    ws().model.HuntMode = true;
    // With HuntMode on but chk_stats unticked, the change only stores the cow mortality.
    ws().controls.userSet(ControlId::trk_kododlighet, 3);
    ws().controls.set(ControlId::chk_stats, 1);
    // With the box now ticked, the showing info window alone blocks the replay, and the value is
    // still stored.
    ws().view.infoWindow.showing = true;
    ws().controls.userSet(ControlId::trk_kododlighet, 4);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ws().model.CowMortalityPct, 4);

    ws().view.infoWindow.showing = false;
    ws().controls.userSet(ControlId::trk_kododlighet, 5);
    // With the window closed, the change resets the hunt and then starts the redraw timer, in that
    // order.
    EXPECT_EQ(calls, (std::vector<std::string>{"reset", "redraw timer"}));
    EXPECT_TRUE(ws().timers.enabled(ws().runTimer)) << "the refresh after the reset starts a run";
    EXPECT_EQ(ws().model.CowMortalityPct, 5);
}

TEST_F(ParameterControls, MortalityHelpButtonShowsItsText)
{
    mnu_avanceratClick(ws());
    // In advanced mode the help button is available; one click opens one info window with the help
    // text and no check box.
    ASSERT_TRUE(ButtonAvailable(ws(), WidgetId::btn_helpDodlighet));
    ButtonClick(ws(), WidgetId::btn_helpDodlighet);
    ASSERT_EQ(t.host.infoWindows().size(), 1u);
    EXPECT_EQ(t.host.infoWindows()[0].text,
              "Här ställer man värdet för övrig dödlighet. Då älgstammen närmar sig bärkraftsnivån kommer "
              "dödligheten öka oavsett vad man ställt in här. Detta för att inte få orimligt låg dödlighet vid en "
              "hög älgtäthet. ");
    EXPECT_FALSE(t.host.infoWindows()[0].checkBoxVisible);
}
