#include "app/files/Scenarios.h"
#include "app/seasons/SeasonDriver.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "hunt/GridNumbers.h"
#include "storage/YearData.h"
#include "support/AreaSession.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace ravik;
using ravik::test::TestWorkspace;

namespace {

// A session after its first start, without an area, guidance windows or a random seed of its own.
std::unique_ptr<TestWorkspace> session()
{
    auto t = std::make_unique<TestWorkspace>();
    t->firstStart();
    t->ws.infoFlags.fill(0);
    t->ws.timers.advanceTo(t->ws.timers.now() + 1500);
    t->ws.fixedSeed = true;
    t->host.clear();
    return t;
}

void runSeasons(Workspace& ws, int to)
{
    while (ws.hunt.SeasonIndex < to)
        SpeedButton1Click(ws);
}

std::vector<double> years(const Workspace& ws, std::size_t series)
{
    std::vector<double> x;
    for (const ChartPoint& p : ws.view.chart(ChartId::Chart5).series[series].points)
        x.push_back(p.x);
    return x;
}

int gridYear(const Workspace& ws, int column)
{
    return parseGridInteger(ws.targets.TargetsGrid[static_cast<std::size_t>(column)][0]).value_or(-1);
}

// A scenario saved at season `savedAt` and loaded in a session that ran to season `sessionAt`
// (-1: a session that never hunted) goes on exactly as the original session would have, and the
// targets grid and the population chart stand at the same season.
struct LoadCase
{
    int savedAt;
    int sessionAt;
};

TEST(Scenarios, ALoadTakesUpTheScenariosOwnSeason)
{
    for (const LoadCase c : {LoadCase{3, 5}, LoadCase{3, -1}, LoadCase{0, 4}, LoadCase{8, 10}, LoadCase{8, -1}}) {
        SCOPED_TRACE(::testing::Message() << "saved at " << c.savedAt << ", session at " << c.sessionAt);
        const auto original = session();
        Workspace& a = original->ws;
        runSeasons(a, c.savedAt);
        const std::string path = original->dir.folder() + "plan.scn";
        ASSERT_TRUE(SaveScenarioOf(a, path));
        SpeedButton1Click(a);
        const std::vector<std::uint8_t> next = composeYearData(YearDataStateOf(a));

        const auto other = session();
        Workspace& b = other->ws;
        runSeasons(b, c.sessionAt);
        other->host.clear();
        ASSERT_TRUE(LoadScenario(b, path));

        ASSERT_EQ(other->host.messages().size(), 1u) << other->host.messages().front().text;
        EXPECT_EQ(other->host.messages()[0].text, "Ett scenario har lästs in. ");
        EXPECT_EQ(b.hunt.SeasonIndex, c.savedAt + 1);
        EXPECT_TRUE(b.model.HuntMode);
        EXPECT_EQ(composeYearData(YearDataStateOf(b)), next) << "the season, its grid and its population";

        // The chart ends at the season the grid's current column shows, the next column is the
        // year after it, and the chart's points are those of the original session.
        const int column = std::min(b.hunt.SeasonIndex, 6);
        ASSERT_FALSE(years(b, 1).empty());
        EXPECT_EQ(years(b, 1).back(), gridYear(b, column));
        EXPECT_EQ(gridYear(b, column + 1), gridYear(b, column) + 1);
        EXPECT_EQ(years(b, 1).back(), years(a, 1).back());
        if (c.sessionAt >= 0 || c.savedAt == 0) {
            EXPECT_EQ(b.view.chart(ChartId::Chart5).series[1].points, a.view.chart(ChartId::Chart5).series[1].points);
        } else {
            // A session that never hunted has only the scenario's season and the one after it.
            EXPECT_EQ(years(b, 0), (std::vector<double>{years(a, 0).back() - 1, years(a, 0).back()}));
            EXPECT_EQ(b.view.chart(ChartId::Chart5).series[1].points.back(),
                      a.view.chart(ChartId::Chart5).series[1].points.back());
        }
        EXPECT_EQ(years(b, 0), years(b, 1));

        // The next press goes on from there as in the original session.
        SpeedButton1Click(a);
        SpeedButton1Click(b);
        EXPECT_EQ(composeYearData(YearDataStateOf(b)), composeYearData(YearDataStateOf(a)));
        EXPECT_EQ(other->host.messages().size(), 1u);
    }
}

TEST(Scenarios, AResetOffersTheScenariosAgainAfterAnAreaImport)
{
    ravik::test::AreaSession s;
    Workspace& ws = s.ws();
    const MenuId items[] = {MenuId::mnu_laddascenario, MenuId::mnu_sparascenario};
    for (MenuId id : items)
        ASSERT_TRUE(MenuItemAvailable(ws, id));
    s.choose();
    s.runTimers();
    ASSERT_TRUE(ws.model.AreaLoaded);
    for (MenuId id : items)
        EXPECT_FALSE(MenuItemAvailable(ws, id)) << "not with an area";

    MenuClick(ws, MenuId::mnu_aterstall);
    ASSERT_FALSE(ws.model.AreaLoaded);
    for (MenuId id : items)
        EXPECT_TRUE(MenuItemAvailable(ws, id)) << "again after \"Återställ Ravik\"";
    const std::string path = s.t.dir.folder() + "efter.scn";
    s.t.host.queueText(path);
    MenuClick(ws, MenuId::mnu_sparascenario);
    EXPECT_TRUE(std::filesystem::exists(path));
}

} // namespace
