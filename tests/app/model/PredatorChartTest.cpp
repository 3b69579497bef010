/*
 * Tests the predator chart (Chart10) of the advanced page, where the left mouse button draws wolf
 * territories (series 0) and the right button bear numbers (series 1) over ten years. The mouse
 * down, move and up handlers each take the year on the x axis and one height per series; the
 * fixture's `stroke` passes the pressed button's height and 0 for the other. Drawn heights are
 * stored both in the chart points and in the model's Rov arrays, the release marks the parameters
 * changed and starts a run, and a large change of the first year sets Rov.Changed. With an area
 * loaded, the chart shows one point per harvested year of the area's history instead.
 */
#include "app/model/BarEditors.h"
#include "app/model/Initiate.h"
#include "app/model/PredatorChart.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace ravik;
using ravik::test::TestWorkspace;

namespace {

// The constructor enters advanced mode once, so calling mnu_avanceratClick again leaves it.
class PredatorChart : public ::testing::Test
{
protected:
    PredatorChart()
    {
        t.firstStart();
        mnu_avanceratClick(t.ws); // the chart is drawn on in advanced mode
    }

    ChartState& chart() { return t.ws.view.chart(ChartId::Chart10); }
    // Both read point index i, the year 2025 + i after Initiate.
    double wolves(std::size_t i) { return chart().series[0].points[i].y; }
    double bears(std::size_t i) { return chart().series[1].points[i].y; }

    // A stroke with one button: pressed at the first year, moved over the given points (year,
    // height on the button's axis), released.
    void stroke(MouseButton b, std::initializer_list<std::pair<double, double>> points)
    {
        // Splits a point into the year and two heights: the height goes to the wolf argument for
        // the left button and to the bear argument for the right, and the other gets 0.
        auto at = [&](std::pair<double, double> p, auto call) {
            call(p.first, b == MouseButton::Left ? p.second : 0.0, b == MouseButton::Right ? p.second : 0.0);
        };
        const auto first = *points.begin();
        // The press uses the first point, then every point including the first gets a move, so
        // even a one-point stroke goes through down, move and up.
        at(first, [&](double x, double w, double br) { PredatorChartMouseDown(t.ws, b, x, w, br); });
        for (const auto& p : points)
            at(p, [&](double x, double w, double br) { PredatorChartMouseMove(t.ws, x, w, br); });
        PredatorChartMouseUp(t.ws, b);
    }

    TestWorkspace t;
};

} // namespace

TEST_F(PredatorChart, InitiateGivesTenEmptyYearsFromLastYear)
{
    ASSERT_EQ(chart().series.size(), 2u);
    EXPECT_EQ(chart().series[0].title, "Varg");
    EXPECT_EQ(chart().series[1].title, "Björn");
    EXPECT_TRUE(chart().series[1].rightAxis);
    for (const ChartSeries& s : chart().series) {
        ASSERT_EQ(s.points.size(), 10u);
        // The years run from 2025 to 2034, and both series start at 0 under axes of 10.
        EXPECT_EQ(s.points.front(), (ChartPoint{2025, 0}));
        EXPECT_EQ(s.points.back(), (ChartPoint{2034, 0}));
    }
    EXPECT_EQ(chart().left.max, 10);
    EXPECT_EQ(chart().right.max, 10);

    // A reset keeps the arrays' lengths but empties them.
    t.ws.model.Rov.Vargrevir = {1, 2, 3};
    // ResetClick zeroes each entry of Vargrevir but keeps its size 3.
    ResetClick(t.ws);
    EXPECT_EQ(t.ws.model.Rov.Vargrevir, (std::vector<double>{0, 0, 0}));
}

TEST_F(PredatorChart, DrawnValuesAreHalvesAndNeverNegative)
{
    const struct
    {
        double drawn;
        double stored;
    } cases[] = {{2.26, 2.5}, {2.24, 2.0}, {0.25, 0.0}, {0.75, 1.0}, {1.25, 1.0}, {-1.3, 0.0}, {7.0, 7.0}};
    for (const auto& c : cases) {
        // Year 2027.2 falls on index 2, the year 2027.
        stroke(MouseButton::Left, {{2027.2, c.drawn}});
        EXPECT_EQ(wolves(2), c.stored) << c.drawn;
        EXPECT_EQ(t.ws.model.Rov.Vargrevir[2], c.stored) << c.drawn;
    }
    EXPECT_EQ(bears(2), 0) << "the left button draws the wolves only";
}

TEST_F(PredatorChart, DragSetsEveryYearItCrossesAndGrowsTheAxis)
{
    PredatorChartMouseDown(t.ws, MouseButton::Right, 2025.1, 0, 3);
    PredatorChartMouseMove(t.ws, 2026.4, 0, 14);
    // The right axis grows past the drawn 14 while the button is still held.
    EXPECT_EQ(chart().right.max, 16) << "grows while drawing";
    // A move to a year outside 2025..2034 is ignored as a whole, not clamped: indices 2 to 9,
    // which a drag from 2026 to 2040 would cross, stay 0.
    PredatorChartMouseMove(t.ws, 2040, 0, 5);    // beyond the last year
    PredatorChartMouseMove(t.ws, 2024.4, 0, 5);  // before the first
    PredatorChartMouseUp(t.ws, MouseButton::Right);
    EXPECT_EQ(bears(0), 3);
    EXPECT_EQ(bears(1), 14);
    EXPECT_EQ(chart().right.max, 16);
    EXPECT_EQ(chart().left.max, 10);
    for (std::size_t i = 2; i < 10; ++i)
        EXPECT_EQ(bears(i), 0) << i;
    // Only Bjornpop takes the drawn values, while Vargrevir is sized to the ten years as well.
    EXPECT_EQ(t.ws.model.Rov.Bjornpop, (std::vector<double>{3, 14, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(t.ws.model.Rov.Vargrevir.size(), 10u);

    // Lower values bring the axis back, never under 10.
    stroke(MouseButton::Right, {{2026, 1}});
    EXPECT_EQ(chart().right.max, 10);
}

TEST_F(PredatorChart, ReleaseStartsANewRunWithTheNewKills)
{
    ASSERT_TRUE(t.ws.runUntilSettled());
    t.ws.model.ParametersChanged = false;
    // Half a wolf territory in the first year.
    stroke(MouseButton::Left, {{2025, 0.5}});
    EXPECT_TRUE(t.ws.model.ParametersChanged);
    EXPECT_TRUE(t.ws.timers.enabled(t.ws.runTimer));
    ASSERT_TRUE(t.ws.runUntilSettled());
    EXPECT_EQ(t.ws.model.Rov.Vargdodade, 60) << "half a territory at 120 kills a year";
}

TEST_F(PredatorChart, OnlyALargeChangeOfTheFirstYearMarksTheSeries)
{
    const struct
    {
        const char* name;
        double before; // the first year's value before the stroke
        MouseButton button;
        double year;
        double drawn;
        bool changed;
    } cases[] = {
        {"from none to half a territory", 0, MouseButton::Left, 2025, 0.5, false},
        {"from none to one and a half", 0, MouseButton::Left, 2025, 1.5, true},
        {"a later year", 0, MouseButton::Left, 2027, 9, false},
        {"4 to 8 bears, a doubling", 4, MouseButton::Right, 2025, 8, false},
        {"4 to 9 bears", 4, MouseButton::Right, 2025, 9, true},
        {"6 to 0 wolves", 6, MouseButton::Left, 2025, 0, false},
        {"6 to 13 wolves", 6, MouseButton::Left, 2025, 13, true},
    };
    // Each case gets its own workspace, so no earlier stroke or Rov.Changed carries over.
    for (const auto& c : cases) {
        TestWorkspace t2;
        t2.firstStart();
        mnu_avanceratClick(t2.ws);
        ChartState& ch = t2.ws.view.chart(ChartId::Chart10);
        const std::size_t s = c.button == MouseButton::Left ? 0 : 1;
        // The chart point and the model array both start at `before`, with the array sized to the
        // ten years.
        ch.series[s].points[0].y = c.before;
        (s == 0 ? t2.ws.model.Rov.Vargrevir : t2.ws.model.Rov.Bjornpop).assign(10, 0.0);
        (s == 0 ? t2.ws.model.Rov.Vargrevir : t2.ws.model.Rov.Bjornpop)[0] = c.before;
        const double w = c.button == MouseButton::Left ? c.drawn : 0;
        const double b = c.button == MouseButton::Right ? c.drawn : 0;
        // A press and release with no move.
        PredatorChartMouseDown(t2.ws, c.button, c.year, w, b);
        PredatorChartMouseUp(t2.ws, c.button);
        // In these cases, a rise to double or less, any fall, any later year and 0 to 0.5 leave
        // Changed false, while 0 to 1.5, 4 to 9 and 6 to 13 set it.
        EXPECT_EQ(t2.ws.model.Rov.Changed, c.changed) << c.name;
    }
}

TEST_F(PredatorChart, NothingIsDrawnOutsideAdvancedModeOrWithoutAButton)
{
    // Before any press, a move draws nothing.
    PredatorChartMouseMove(t.ws, 2025, 5, 5);
    EXPECT_EQ(wolves(0), 0) << "a move without a button held";

    // The second call leaves advanced mode and disables the chart.
    mnu_avanceratClick(t.ws);
    ASSERT_FALSE(chart().enabled);
    t.ws.model.ParametersChanged = false;
    stroke(MouseButton::Left, {{2025, 5}});
    EXPECT_EQ(wolves(0), 0);
    EXPECT_FALSE(t.ws.model.ParametersChanged);
    // Vargrevir is still empty, so a refused stroke does not even size the arrays, as an accepted
    // one does.
    EXPECT_TRUE(t.ws.model.Rov.Vargrevir.empty());
}

TEST_F(PredatorChart, BothButtonsDrawBothSeries)
{
    PredatorChartMouseDown(t.ws, MouseButton::Left, 2028, 2, 6);
    // With both buttons down, each move sets both series: at 2029 the wolves get 3 and the bears
    // 7.
    PredatorChartMouseDown(t.ws, MouseButton::Right, 2028, 2, 6);
    PredatorChartMouseMove(t.ws, 2029, 3, 7);
    PredatorChartMouseUp(t.ws, MouseButton::Left);
    // After the left release only the bears follow: 2030 sets the bears to 8 while the wolves stay
    // 0.
    PredatorChartMouseMove(t.ws, 2030, 4, 8);
    PredatorChartMouseUp(t.ws, MouseButton::Right);
    EXPECT_EQ(wolves(3), 2);
    EXPECT_EQ(wolves(4), 3);
    EXPECT_EQ(wolves(5), 0) << "the wolves were released";
    EXPECT_EQ(bears(3), 6);
    EXPECT_EQ(bears(5), 8);
    EXPECT_EQ(t.ws.model.Rov.Bjornpop[5], 8);
}

TEST_F(PredatorChart, AreaHistoryGivesOnePointPerYearWithHarvest)
{
    std::vector<TStatistics>& years = t.ws.area.AreaYears;
    // Index 0 stays a blank record; records 1..5 are the years 2012..2016, with varg i × 0.5 and
    // bjorn 10 + i.
    years.assign(6, TStatistics{});
    for (int i = 1; i < 6; ++i) {
        years[static_cast<std::size_t>(i)].year = 2011 + i;
        years[static_cast<std::size_t>(i)].varg = i * 0.5;
        years[static_cast<std::size_t>(i)].bjorn = 10 + i;
    }
    // YearsWithHarvest 4 limits the chart to records 1..4, the years 2012..2015.
    t.ws.area.AreaHeader.YearsWithHarvest = 4;
    t.ws.model.AreaLoaded = true;
    Rovdjursgraf(t.ws);
    ASSERT_EQ(chart().series[0].points.size(), 4u);
    EXPECT_EQ(chart().series[0].points[0], (ChartPoint{2012, 0.5}));
    EXPECT_EQ(chart().series[1].points[3], (ChartPoint{2015, 14}));
    // Index 3 is the fourth year, 2015, with varg 4 × 0.5 = 2.0; index 4 lies past the four
    // harvested years and gives 0.
    EXPECT_EQ(PredatorChartValue(t.ws, 0, 3), 2.0);
    EXPECT_EQ(PredatorChartValue(t.ws, 1, 4), 0.0) << "no such year";

    // With an area the years count from its first year, wherever the axis starts.
    chart().bottom.min = 2013;
    stroke(MouseButton::Left, {{2013, 6}});
    EXPECT_EQ(PredatorChartValue(t.ws, 0, 1), 6.0);
}
