#include "app/area/AreaImport.h"
#include "app/state/Workspace.h"
#include "support/FreePort.h"
#include "areadata/LocalDataServer.h"
#include "areadata/ServerClient.h"
#include "core/DelimitedText.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>

namespace ravik {
namespace {

// The areas of the seed data, by county code, in the order of their numbers.
std::map<int, std::vector<std::string>> seedAreas()
{
    std::ifstream in(std::string(RAVIK_SERVER_DATA_DIR) + "/areas.csv");
    std::map<int, std::map<int, std::string>> byNumber;
    std::string line;
    std::getline(in, line);
    std::vector<std::string> f;
    while (std::getline(in, line))
        if (splitQuoted(line, ';', f) && f.size() > 2)
            byNumber[std::stoi(f[0])][std::stoi(f[1])] = f[2];
    std::map<int, std::vector<std::string>> areas;
    for (const auto& [county, names] : byNumber)
        for (const auto& [number, name] : names)
            areas[county].push_back(name);
    return areas;
}

struct Shortfall
{
    int seasons = 0;
    int short_[3] = {0, 0, 0};
    double missing[3] = {0, 0, 0};
    double targets[3] = {0, 0, 0};
};

// Every real management area, chosen in the menu of a session on the bundled server: each is
// listed under its county, imports, and its history is replayed into the year charts. The
// seasons that fall short of their target are counted per class and reported.
TEST(RealAreas, EveryAreaImportsAndReplaysItsHistory)
{
    test::TempDir data;
    const std::string url = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    LocalDataServer server;
    ASSERT_EQ(server.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, data.path().string()),
              LocalDataServer::Outcome::Started);
    ServerClient client(url);

    // The menu, as the window builds it.
    CountyAreaLists menu;
    {
        test::TestWorkspace t;
        t.firstStart();
        t.ws.serverGet = ClientSource(client);
        ASSERT_TRUE(LoadAreaNames(t.ws));
        menu = t.ws.view.countyEntries;
    }

    const std::map<int, std::vector<std::string>> expected = seedAreas();
    int areas = 0, shotOutAreas = 0, unhuntedAreas = 0;
    Shortfall all, first;
    for (int c = 0; c < CountyEntryCount; ++c) {
        const int code = *CountyCodeOf(CountyNames[static_cast<std::size_t>(c)]);
        const auto listed = expected.find(code);
        ASSERT_NE(listed, expected.end()) << CountyNames[static_cast<std::size_t>(c)];
        EXPECT_EQ(menu[static_cast<std::size_t>(c)], listed->second) << code;

        for (int p = 0; p < static_cast<int>(listed->second.size()); ++p) {
            // Each area in a session of its own, as chosen after the program's start.
            test::TestWorkspace t;
            Workspace& ws = t.ws;
            t.firstStart();
            ws.infoFlags.fill(0);
            ws.timers.advanceTo(ws.timers.now() + 1500);
            ws.serverGet = ClientSource(client);
            ws.view.countyEntries = menu;
            // The import and its replay alone (the estimation has end-to-end tests of its own).
            for (WidgetId id : {WidgetId::btn_nykalib, WidgetId::btn_berakna})
                ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;
            std::vector<std::array<double, 6>> seasons; // quota and harvest per class
            ws.seasonRun = [&] {
                const TargetSet& q = ws.targets;
                const ModelState& m = ws.model;
                seasons.push_back({q.QuotaBulls, q.QuotaCows, q.QuotaCalves, m.HarvestBulls, m.HarvestCows,
                                   m.HarvestCalves});
            };
            // A replay that shoots the population out asks before it resets: the answer
            // "Avbryt" keeps the seasons run so far.
            t.host.queueAnswer(Answer::Cancel);
            NyttOmrade(ws, c, p);
            const std::string what = std::to_string(code) + "/" + std::to_string(p) + " " + listed->second[static_cast<std::size_t>(p)];
            ASSERT_TRUE(ws.model.AreaLoaded) << what;
            ASSERT_TRUE(t.host.infoWindows().empty()) << what << ": " << t.host.infoWindows()[0].text;
            EXPECT_EQ(ws.area.AreaHeader.CountyCode, code);
            ASSERT_FALSE(ws.area.StartYears.empty()) << what;
            ws.timers.runWhile([&] { return ws.timers.enabled(ws.replayTimer) || ws.timers.enabled(ws.runTimer); },
                               ws.timers.now() + 60000);
            const int expectedSeasons = ws.area.AreaHeader.YearsWithHarvest - ws.area.StartYearIndex + 1;
            const bool shotOut = !t.host.infoWindows().empty()
                                 && t.host.infoWindows()[0].text.rfind("Vinterstammen är bortskjuten", 0) == 0;
            if (shotOut) {
                ++shotOutAreas;
                EXPECT_LE(static_cast<int>(seasons.size()), expectedSeasons) << what;
            } else {
                EXPECT_TRUE(t.host.infoWindows().empty()) << what;
                EXPECT_EQ(static_cast<int>(seasons.size()), expectedSeasons) << what;
            }
            EXPECT_EQ(ws.view.chart(ChartId::Chart5).series[0].points.size(), seasons.size()) << what;
            ++areas;
            // A season whose summer population is below its target is not hunted; the seasons
            // after it are sized on the opportunities it used.
            bool unhunted = false;
            for (const auto& season : seasons)
                if (season[3] + season[4] + season[5] == 0 && season[0] + season[1] + season[2] > 0)
                    unhunted = true;
            unhuntedAreas += unhunted;
            for (std::size_t s = 0; s < seasons.size(); ++s) {
                for (Shortfall* sf : {&all, s == 0 ? &first : nullptr}) {
                    if (!sf)
                        continue;
                    ++sf->seasons;
                    for (int k = 0; k < 3; ++k) {
                        const double target = std::round(seasons[s][static_cast<std::size_t>(k)]);
                        const double shot = seasons[s][static_cast<std::size_t>(k) + 3];
                        sf->targets[k] += target;
                        if (shot < target) {
                            ++sf->short_[k];
                            sf->missing[k] += target - shot;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GE(areas, 131);

    std::cout << "[ shortfall ] " << shotOutAreas << " av " << areas
              << " områden skjuts ut under uppspelningen (starttäthet och bärkraft inte skattade); i "
              << unhuntedAreas << " jagas någon säsong inte alls (sommarstammen under målet)\n";
    const char* classes[] = {"tjur", "ko", "kalv"};
    for (const auto& [name, sf] : {std::pair{"alla säsonger", &all}, std::pair{"första säsongen", &first}}) {
        std::cout << "[ shortfall ] " << areas << " områden, " << name << ": " << sf->seasons << " säsonger";
        for (int k = 0; k < 3; ++k)
            std::cout << "; " << classes[k] << " under målet " << sf->short_[k] << " ("
                      << 100.0 * sf->short_[k] / std::max(1, sf->seasons) << " %), saknas " << sf->missing[k]
                      << " av " << sf->targets[k] << " (" << 100.0 * sf->missing[k] / std::max(1.0, sf->targets[k])
                      << " %)";
        std::cout << "\n";
    }
    // The first season of a replay starts from the model's own population and must meet the
    // real harvest of the start year class by class.
    for (int k = 0; k < 3; ++k)
        EXPECT_LE(first.missing[k], 0.01 * first.targets[k]) << classes[k];
}

} // namespace
} // namespace ravik
