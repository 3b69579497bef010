/*
 * Drives the year charts of a fresh workspace through PopGraph, Cleargraph, Graph, ClearAgeCharts
 * and MenuClick, then reads the points, axes and visibility left in the workspace's chart states.
 * A fixture starts each test from firstStart and can fill in an area's year records, so most tests
 * run once without history and once with it. Seasons are numbered from 1 after the first year, and
 * PopGraph must be called season by season because later points and axes depend on the points
 * already drawn. Chart5, Chart8 and Chart10 hold the seasonal series, and Chart9 and Chart3 hold
 * the age bars and the pie.
 */
#include "app/session/WindowHandlers.h"
#include "app/view/YearCharts.h"
#include "app/view/AgeCharts.h"
#include "app/state/Workspace.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace ravik;
using ravik::test::TestWorkspace;

namespace {

// Indices of the population chart's series.
constexpr std::size_t Sommarstam = 0, Algbonitet = 5, Foderprod = 6, AnnanDodlighet = 7,
                      Vargpredation = 9;

// Each test gets a new fixture, so firstStart runs again and no chart state carries over from one
// test to the next.
class YearCharts : public ::testing::Test
{
protected:
    YearCharts() { t.firstStart(); }

    Workspace& ws() { return t.ws; }
    ChartState& chart(ChartId id) { return t.ws.view.chart(id); }
    // Returns the x values of one series in drawing order, so one vector comparison checks both
    // which years were drawn and their order.
    std::vector<double> xs(ChartId id, std::size_t series)
    {
        std::vector<double> x;
        for (const ChartPoint& p : chart(id).series[series].points)
            x.push_back(p.x);
        return x;
    }

    // A loaded area whose year records run from 2012 (index 1) to 2023 (index 12), every year
    // with a harvest and a survey.
    void loadArea()
    {
        // Index 0 is left as an empty record, which matches the parsed server answer, where index
        // 0 stands for the header line and the data years start at index 1.
        std::vector<TStatistics>& years = t.ws.area.AreaYears;
        years.assign(13, TStatistics{});
        for (int i = 1; i <= 12; ++i) {
            years[static_cast<std::size_t>(i)].year = 2011 + i;
            // Each year's reprod and tjurobs differ and stay above zero, so a replayed point can
            // be matched to its record, and a zero can only come from a test that sets one.
            years[static_cast<std::size_t>(i)].reprod = 0.5 + i / 100.0;
            years[static_cast<std::size_t>(i)].tjurobs = 0.3 + i / 100.0;
        }
        t.ws.area.AreaHeader.YearsWithHarvest = 12;
        // The start year index 2 is the record of 2013, which the replay and Cleargraph tests
        // expect as their first year.
        t.ws.area.StartYearIndex = 2;
        t.ws.model.AreaLoaded = true;
        t.ws.view.label(LabelId::LOmrade) = "Område: Testområde";
        // With this control set and records present, Cleargraph takes its first year from the
        // records, as the Cleargraph test checks.
        t.ws.controls.set(ControlId::chk_stats, 1);
    }

    TestWorkspace t;
};

} // namespace

// Season n is drawn at the first year plus n minus 1, so seasons 0 to 3 land on 2025 to 2028 when
// there is no history.
TEST_F(YearCharts, SeasonsAddOnePointEachAtTheirYear)
{
    // Without history the seasons count from last year (the clock says 2026).
    ws().model.HuntMode = true;
    // Season 0 also adds a point, which puts 2025 before season 1's year of 2026.
    for (int n = 0; n <= 3; ++n)
        PopGraph(ws(), n);
    EXPECT_EQ(xs(ChartId::Chart5, Sommarstam), (std::vector<double>{2025, 2026, 2027, 2028}));
    EXPECT_EQ(xs(ChartId::Chart5, AnnanDodlighet), (std::vector<double>{2025, 2026, 2027, 2028}));
    EXPECT_EQ(xs(ChartId::Chart8, 0), (std::vector<double>{2025, 2026, 2027, 2028}));
    EXPECT_EQ(chart(ChartId::Chart5).bottom.min, 2025);
    EXPECT_EQ(chart(ChartId::Chart5).bottom.max, 2035) << "at least ten years";
    EXPECT_TRUE(xs(ChartId::Chart5, Algbonitet).empty()) << "no change of capacity before hunting started";
    EXPECT_TRUE(xs(ChartId::Chart8, 1).empty()) << "no survey without an area";

    // Drawing the same season again (F9, a view) replaces its point.
    ws().model.SummerDensity = 7.25;
    // Season 3 is drawn again with a new density, so the count must stay at four and only the last
    // point's y may change.
    PopGraph(ws(), 3);
    ASSERT_EQ(chart(ChartId::Chart5).series[Sommarstam].points.size(), 4u);
    EXPECT_EQ(chart(ChartId::Chart5).series[Sommarstam].points.back().y, 7.25);

    // Far seasons widen the year axis two years beyond the latest.
    PopGraph(ws(), 12);
    // Season 12 is drawn at 2025 + 12, and the axis reaches two years past it, to 2039, above the
    // ten-year minimum of 2035.
    EXPECT_EQ(chart(ChartId::Chart5).bottom.max, 2025 + 12 + 2);
    EXPECT_EQ(chart(ChartId::Chart8).bottom.max, 2025 + 12 + 2);
}

TEST_F(YearCharts, SeasonValuesOfThePopulationChart)
{
    ModelState& m = ws().model;
    HuntState& h = ws().hunt;
    m.HuntMode = true;
    h.HuntStartCapacity = 200;
    h.HuntStartYoungForest = 4;
    m.AreaCarryingCapacity = 230;
    m.YoungForestShare = 5;
    h.TrafficBulls = 3;
    h.TrafficCows = 4;
    h.TrafficCalves = 5;
    m.Rov.Vargdodade = 60;
    m.Rov.Bjorndodade = 9;
    m.OtherDeathsWinterAdults = 70;
    m.OtherDeathsSummerTotal = 30;
    m.SummerBulls = 30;
    m.SummerAdults = 100;
    m.CalvesPerCow = 0.7;
    // Traffic losses add up to 3 + 4 + 5 = 12, and the other losses add up to 70 + 30 = 100.
    PopGraph(ws(), 1);
    const auto& s = chart(ChartId::Chart5).series;
    // Capacity 230 against 200 at the start of hunting is (230 / 200 − 1) × 100 = 15.
    EXPECT_NEAR(s[Algbonitet].points[0].y, 15.0, 1e-9) << "capacity 15 % above the start of hunting";
    // A young forest share of 5 against 4 at the start of hunting gives 25 in the same way.
    EXPECT_NEAR(s[Foderprod].points[0].y, 25.0, 1e-9);
    // From the 100 losses, 12 for traffic, 60 and 9 for the predator fields are taken away, which
    // leaves 19. The next two series hold the 12 and the 60.
    EXPECT_DOUBLE_EQ(s[AnnanDodlighet].points[0].y, 100.0 - (12 + 60 + 9)) << "losses less traffic and predators";
    EXPECT_DOUBLE_EQ(s[AnnanDodlighet + 1].points[0].y, 12.0);
    EXPECT_DOUBLE_EQ(s[Vargpredation].points[0].y, 60.0);
    EXPECT_DOUBLE_EQ(s[Vargpredation + 1].points[0].y, 9.0);
    EXPECT_DOUBLE_EQ(chart(ChartId::Chart8).series[0].points[0].y, 0.7);
    EXPECT_DOUBLE_EQ(chart(ChartId::Chart8).series[2].points[0].y, 0.3);
    // The left axis of Chart8 is expected to stay at 1 when CalvesPerCow is 0.7 and the other
    // point is 0.3.
    EXPECT_EQ(chart(ChartId::Chart8).left.max, 1);
}

TEST_F(YearCharts, LeftAxisFollowsTheViewOfVisa)
{
    ModelState& m = ws().model;
    m.HuntMode = true;

    // "Älgtäthet och Avskjutning": at least 0 to 6, else a fifth above the largest summer density.
    m.SummerDensity = 3.9;
    // 3.9 plus a fifth is 4.68, which is below the floor, so the axis stays at 6.
    PopGraph(ws(), 1);
    EXPECT_EQ(chart(ChartId::Chart5).left.min, 0);
    EXPECT_EQ(chart(ChartId::Chart5).left.max, 6);
    m.SummerDensity = 10.4;
    PopGraph(ws(), 2);
    // For a density of 10.4 the axis is expected at 12, and a later, lower density must not shrink
    // it.
    EXPECT_DOUBLE_EQ(chart(ChartId::Chart5).left.max, 12.0);
    m.SummerDensity = 2;
    PopGraph(ws(), 3);
    EXPECT_DOUBLE_EQ(chart(ChartId::Chart5).left.max, 12.0) << "the largest density of the hunt holds the axis";

    // mnu_foder starts disabled, so the click would not switch the view unless the item is enabled
    // first.
    ws().view.menuItem(MenuId::mnu_foder).enabled = true; // as an area's import leaves it
    MenuClick(ws(), MenuId::mnu_foder);
    EXPECT_EQ(chart(ChartId::Chart5).left.min, -100);
    EXPECT_EQ(chart(ChartId::Chart5).left.max, 100);

    // "Dödlighet": to the next ten above the largest of the four series, rounded.
    MenuClick(ws(), MenuId::mnu_dodlighet);
    // Each case gives the largest of the four mortality series and the axis maximum it should
    // give: 7 goes to 10, 23 to 30, 29.6 rounds to 30 and so goes to 40, and 0 still gets 10.
    const struct
    {
        double largest;
        double axis;
    } cases[] = {{7, 10}, {23, 30}, {29.6, 40}, {0, 10}};
    for (const auto& c : cases) {
        // The chart is cleared before each case because the axis follows the largest value ever
        // drawn, so an earlier case would otherwise hold it.
        Cleargraph(ws());
        // All the other mortality inputs are zeroed, so OtherDeathsWinterAdults alone decides the
        // largest series.
        m.Rov.Vargdodade = m.Rov.Bjorndodade = 0;
        ws().hunt.TrafficBulls = ws().hunt.TrafficCows = ws().hunt.TrafficCalves = 0;
        m.OtherDeathsSummerTotal = 0;
        m.OtherDeathsWinterAdults = c.largest;
        PopGraph(ws(), 1);
        EXPECT_EQ(chart(ChartId::Chart5).left.max, c.axis) << c.largest;
    }
}

TEST_F(YearCharts, ViewsOfVisaShowTheirChartsAndSeries)
{
    MainWindowState& v = ws().view;
    // At start the pyramids hold the upper left.
    EXPECT_TRUE(chart(ChartId::Chart1).visible);
    EXPECT_FALSE(chart(ChartId::Chart8).visible);
    EXPECT_FALSE(chart(ChartId::Chart9).visible);

    // The rows give, for each view in the first group, which charts must be visible and which
    // Chart9 series must be active afterwards. The views are clicked in this order, one after
    // another.
    const struct
    {
        MenuId item;
        bool pyramids, reproduction, means;
        bool ages, harvest;
    } firstGroup[] = {
        {MenuId::mnu_medelalder, false, false, true, true, false},
        {MenuId::mnu_avskjutning, false, false, true, false, true},
        {MenuId::mnu_reproduktion, false, true, false, false, false},
        {MenuId::mnu_demografi, true, false, false, false, false},
    };
    for (const auto& c : firstGroup) {
        MenuClick(ws(), c.item);
        // The failure message names the view by its menu caption.
        const std::string name = v.menuItem(c.item).caption;
        EXPECT_EQ(chart(ChartId::Chart1).visible, c.pyramids) << name;
        EXPECT_EQ(chart(ChartId::Chart2).visible, c.pyramids) << name;
        EXPECT_EQ(chart(ChartId::Chart8).visible, c.reproduction) << name;
        EXPECT_EQ(chart(ChartId::Chart9).visible, c.means) << name;
        const auto& s = chart(ChartId::Chart9).series;
        // The age view needs both mean-age series and the bottom axis of Chart9, and the harvest
        // view needs series 2 to 5 together.
        EXPECT_EQ(s[0].active && s[1].active && chart(ChartId::Chart9).bottom.visible, c.ages) << name;
        EXPECT_EQ(s[2].active && s[3].active && s[4].active && s[5].active, c.harvest) << name;
    }

    const struct
    {
        MenuId item;
        std::vector<std::size_t> active;
    } secondGroup[] = {
        {MenuId::mnu_dodlighet, {4, 7, 8, 9, 10}},
        {MenuId::mnu_tathet, {0, 1, 2, 3, 4, 11, 12, 13, 14, 15}}, // with the likelihood band and the surveys
    };
    for (const auto& c : secondGroup) {
        MenuClick(ws(), c.item);
        std::vector<std::size_t> active;
        // Collects the indices of the active series, so that any extra or missing series makes the
        // comparison fail.
        for (std::size_t s = 0; s < chart(ChartId::Chart5).series.size(); ++s)
            if (chart(ChartId::Chart5).series[s].active)
                active.push_back(s);
        EXPECT_EQ(active, c.active) << v.menuItem(c.item).caption;
    }
    EXPECT_TRUE(chart(ChartId::Chart5).series[Sommarstam].points.empty()) << "a view adds no point before hunting";
}

TEST_F(YearCharts, MeanAgesHarvestAndPieAreRebuiltWithTheFirstAdultAge)
{
    ModelState& m = ws().model;
    m.WinterCowMeanAge = 4.5;
    m.HarvestBullMeanAge = 2.25;
    m.HarvestTotal = 120;
    m.HarvestCalves = 50;
    m.UrbanShare = 4;
    m.OpenLandShare = 26;
    m.YoungForestShare = 5;
    m.ForestLandShare = 65;
    ClearAgeCharts(ws());
    // Age 0 leaves the bars as they were, so the first bar must not yet show 4.5.
    Graph(ws(), 0);
    EXPECT_NE(chart(ChartId::Chart9).series[0].points[0].y, 4.5) << "only age 1 rebuilds the bars";
    Graph(ws(), 1);
    const auto& s = chart(ChartId::Chart9).series;
    EXPECT_EQ(s[0].points, (std::vector<ChartPoint>{{0.5, 4.5, "Vinterstam"}, {1.5, m.HarvestCowMeanAge, "Avskjutning"}}));
    EXPECT_EQ(s[1].points[1], (ChartPoint{1.5, 2.25, "Avskjutning"}));
    // The harvest series are single points at x −10 and 10, apart from the bars at 0.5 and 1.5.
    EXPECT_EQ(s[2].points, (std::vector<ChartPoint>{{-10, 120, "Total avskjutning"}}));
    EXPECT_EQ(s[5].points, (std::vector<ChartPoint>{{10, 50, "Kalv"}}));
    EXPECT_GE(chart(ChartId::Chart9).left.max, 4.5);

    const std::vector<PieSlice>& pie = chart(ChartId::Chart3).pie;
    ASSERT_EQ(pie.size(), 4u);
    EXPECT_EQ(pie[0], (PieSlice{"Tätort 4 %", 4, colours::Grey}));
    EXPECT_EQ(pie[1], (PieSlice{"Övrig öppen 26 %", 26, colours::Yellow}));
    EXPECT_EQ(pie[2], (PieSlice{"Ungskog 5 %", 5, colours::YellowGreen}));
    EXPECT_EQ(pie[3], (PieSlice{"Skogsmark 65 %", 65, colours::DarkGreen}));
}

// One season is drawn first so that Cleargraph has points to remove.
TEST_F(YearCharts, CleargraphEmptiesTheYearChartsOnTheirFirstYear)
{
    ws().model.HuntMode = true;
    PopGraph(ws(), 1);
    // Twelve predator years are enough to decide Chart10's axis: 2025 + 12 + 2 = 2039.
    ws().model.Rov.Vargrevir.assign(12, 0.0);
    Cleargraph(ws());
    for (ChartId id : {ChartId::Chart5, ChartId::Chart8})
        for (const ChartSeries& s : chart(id).series)
            EXPECT_TRUE(s.points.empty());
    EXPECT_EQ(chart(ChartId::Chart5).bottom.min, 2025);
    EXPECT_EQ(chart(ChartId::Chart5).bottom.max, 2035);
    EXPECT_EQ(chart(ChartId::Chart8).bottom.max, 2035);
    EXPECT_EQ(chart(ChartId::Chart10).bottom.min, 2025);
    EXPECT_EQ(chart(ChartId::Chart10).bottom.max, 2025 + 14) << "two years beyond the twelve predator years";
    EXPECT_EQ(chart(ChartId::Chart10).series[0].points.size(), 10u) << "the predators are kept";

    // With "Historiska data" the first year is the start year of the area.
    loadArea();
    // Records from 2012 to 2023 with start index 2 give 2013 as the first year and 2023, the last
    // record, as Chart8's axis end.
    Cleargraph(ws());
    EXPECT_EQ(chart(ChartId::Chart5).bottom.min, 2013);
    EXPECT_EQ(chart(ChartId::Chart8).bottom.max, 2023);
    // Ticked without an area's records: last year, not year 0.
    ws().area.AreaYears.clear();
    // Without records the first year falls back to 2025 and no message is shown, even though the
    // control is still set.
    Cleargraph(ws());
    EXPECT_EQ(chart(ChartId::Chart5).bottom.min, 2025);
    EXPECT_TRUE(t.host.messages().empty());
}

// With history, seasons 1 to 12 run from the start year 2013 to 2024, but the records end at 2023.
TEST_F(YearCharts, HistoryReplayDrawsTheSurveyUpToTheLastRecord)
{
    loadArea();
    ws().model.HuntMode = true;
    // The replay's first season is the start year itself (2013, the record at index 2).
    for (int n = 1; n <= 12; ++n)
        PopGraph(ws(), n);
    const std::vector<double> years = xs(ChartId::Chart8, 0);
    ASSERT_EQ(years.size(), 12u);
    EXPECT_EQ(years.front(), 2013);
    EXPECT_EQ(years.back(), 2024);
    EXPECT_EQ(xs(ChartId::Chart8, 1).back(), 2023) << "the survey ends with the last record";
    // The survey series has 11 points, 2013 to 2023, one fewer than the 12 seasons.
    EXPECT_EQ(xs(ChartId::Chart8, 1).size(), 11u);
    EXPECT_DOUBLE_EQ(chart(ChartId::Chart8).series[1].points[0].y, ws().area.AreaYears[2].reprod);
    EXPECT_DOUBLE_EQ(chart(ChartId::Chart8).series[3].points.back().y, ws().area.AreaYears[12].tjurobs);
}

TEST_F(YearCharts, AYearWithoutAnObservationIsAGapNeverAZero)
{
    loadArea();
    // A record of 0 has to become a gap. Index 12 is 2023 for series 1, and index 5 is 2016 for
    // series 3.
    ws().area.AreaYears[12].reprod = 0; // the last year's calves per cow are missing
    ws().area.AreaYears[5].tjurobs = 0;
    ws().model.HuntMode = true;
    for (int n = 1; n <= 12; ++n)
        PopGraph(ws(), n);
    for (const auto& [series, year] : {std::pair{std::size_t{1}, 2023.0}, {std::size_t{3}, 2016.0}}) {
        for (const ChartPoint& p : chart(ChartId::Chart8).series[series].points) {
            // Each point is a gap only at the year whose record is 0, and every point that is not
            // a gap has a y above zero.
            EXPECT_EQ(p.gap, p.x == year) << series << " " << p.x;
            if (!p.gap) {
                EXPECT_GT(p.y, 0) << series << " " << p.x;
            }
        }
    }
}

TEST_F(YearCharts, HuntingCarriesThePredatorsOfTheLastYearForward)
{
    ModelState& m = ws().model;
    // Chart10 starts with ten points from firstStart, and the test writes y values 0 to 9 into
    // them directly.
    ChartState& predators = chart(ChartId::Chart10);
    // The person drew ten years; the arrays were never given the chart's length.
    for (std::size_t i = 0; i < 10; ++i)
        predators.series[0].points[i].y = static_cast<double>(i);
    // Only the tenth point of series 1 gets a value, so the y of 4 that is carried forward must
    // come from the last point.
    predators.series[1].points[9].y = 4;
    m.Rov.Vargrevir.clear();
    m.Rov.Bjornpop.clear();
    m.HuntMode = true;
    for (int n = 1; n <= 9; ++n)
        PopGraph(ws(), n);
    // Seasons 1 to 9 stay inside the ten years already drawn, except the one that reaches 2035,
    // which adds an eleventh point with the last year's values.
    EXPECT_EQ(predators.series[0].points.size(), 11u) << "only the season of the last drawn year adds one";
    EXPECT_EQ(predators.series[0].points.back(), (ChartPoint{2035, 9}));
    EXPECT_EQ(predators.series[1].points.back(), (ChartPoint{2035, 4}));
    ASSERT_EQ(m.Rov.Vargrevir.size(), 11u);
    EXPECT_EQ(m.Rov.Vargrevir[10], 9);
    EXPECT_EQ(m.Rov.Bjornpop[10], 4);
    // Eleven predator years from 2025, plus two, give 2038.
    EXPECT_EQ(predators.bottom.max, 11 + 2025 + 2);
    PopGraph(ws(), 10);
    EXPECT_EQ(predators.series[0].points.size(), 12u);
    // A repeated season must not add another year.
    PopGraph(ws(), 10);
    EXPECT_EQ(predators.series[0].points.size(), 12u) << "drawing a season again adds no year";
}
