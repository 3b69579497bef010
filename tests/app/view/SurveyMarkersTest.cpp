#include "app/area/SurveyTableEdit.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "app/view/YearCharts.h"
#include "support/AreaSession.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ravik;
using ravik::test::AreaSession;

namespace {

const ChartSeries& series(const Workspace& ws, const std::string& title)
{
    const std::vector<ChartSeries>& all = ws.view.chart(ChartId::Chart5).series;
    return *std::find_if(all.begin(), all.end(), [&](const ChartSeries& s) { return s.title == title; });
}

} // namespace

TEST(SurveyMarkers, EachSurveyIsAMarkerWithItsIntervalThroughTheReplaysUntilTheAreaGoes)
{
    AreaSession s;
    Workspace& ws = s.ws();
    s.server.surveys = "2016;10;0.2;flyginventering\n";
    s.choose();
    ASSERT_TRUE(AddSurvey(ws, {"2016", "12", "7–20", SurveyMethod::PelletGroup}));
    ASSERT_TRUE(AddSurvey(ws, {"2019", "30", "0,5", SurveyMethod::Other}));
    s.runTimers(); // the replay clears the chart and draws its seasons

    const ChartSeries& marker = series(ws, "Inventering");
    const ChartSeries& interval = series(ws, "Inventering 95 %");
    EXPECT_TRUE(marker.inLegend);
    EXPECT_FALSE(interval.inLegend);
    EXPECT_EQ(marker.kind, SeriesKind::Points);
    EXPECT_EQ(interval.kind, SeriesKind::Range);
    EXPECT_EQ(marker.colour, interval.colour);
    for (const ChartSeries& other : ws.view.chart(ChartId::Chart5).series) {
        if (other.title.rfind("Inventering", 0) != 0) {
            EXPECT_NE(other.colour, marker.colour) << other.title;
        }
    }

    // Two surveys of 2016 side by side around the year, one of 2019 on it.
    ASSERT_EQ(marker.points.size(), 3u);
    EXPECT_DOUBLE_EQ(marker.points[0].x, 2015.9);
    EXPECT_DOUBLE_EQ(marker.points[0].y, 10);
    EXPECT_DOUBLE_EQ(marker.points[1].x, 2016.1);
    EXPECT_DOUBLE_EQ(marker.points[1].y, 12);
    EXPECT_DOUBLE_EQ(marker.points[2].x, 2019);
    // Each interval a bar of its own: low, high, then a gap before the next.
    ASSERT_EQ(interval.points.size(), 8u);
    const auto [pelletLow, pelletHigh] = SurveyInterval95(ws.surveys.own[0]);
    EXPECT_NEAR(interval.points[3].y, pelletLow, 1e-9);
    EXPECT_NEAR(interval.points[4].y, pelletHigh, 1e-9);
    EXPECT_LT(pelletLow, 12);
    EXPECT_GT(pelletHigh, 12);
    EXPECT_TRUE(interval.points[5].gap);
    const auto [low, high] = SurveyInterval95({2019, 30, 0.5, SurveyMethod::Other});
    EXPECT_NEAR(interval.points[6].y, low, 1e-9);
    EXPECT_NEAR(interval.points[7].y, high, 1e-9);
    // The density axis holds the survey of 30, not the whole of its vague interval.
    const ChartAxis& left = ws.view.chart(ChartId::Chart5).left;
    EXPECT_GE(left.max, 31.5);
    EXPECT_LT(left.max, high);

    // Another view of "Visa" hides them with the densities; the density view shows them again.
    MenuClick(ws, MenuId::mnu_dodlighet);
    EXPECT_FALSE(series(ws, "Inventering").active);
    MenuClick(ws, MenuId::mnu_tathet);
    EXPECT_TRUE(series(ws, "Inventering").active);

    // "Återställ" of the simulation drops the area and with it the table and its markers.
    ShowNoArea(ws);
    EXPECT_TRUE(series(ws, "Inventering").points.empty());
    EXPECT_TRUE(series(ws, "Inventering 95 %").points.empty());
}
