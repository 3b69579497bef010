#include "cli/CliTestSupport.h"
#include "support/FreePort.h"

#include "areadata/LocalDataServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

using namespace ravik::cli;
using ravik::cli::test::CliResult;
using ravik::cli::test::cli;
using ravik::cli::test::jsonValue;

namespace {

// The winter density of every year in the list `key` of a JSON text (the estimate's "years",
// open-area's "replay").
std::map<int, double> winterDensities(const std::string& json, const std::string& key)
{
    const std::size_t start = json.find("\"" + key + "\": [");
    const std::size_t end = json.find(']', start);
    std::map<int, double> years;
    if (start == std::string::npos || end == std::string::npos)
        return years;
    const std::string list = json.substr(start, end - start);
    const std::regex entry("\"year\": ([0-9]+)[^}]*\"WinterDensity\": ([-0-9.eE+]+)");
    for (std::sregex_iterator i(list.begin(), list.end(), entry), e; i != e; ++i)
        years[std::stoi((*i)[1])] = std::stod((*i)[2]);
    return years;
}

// The record of `year` in open-area's "years" (the records come before the replay).
std::string recordOf(const std::string& json, int year)
{
    const std::size_t at = json.find("\"year\": " + std::to_string(year) + ", \"tjur\"");
    return at == std::string::npos ? std::string() : json.substr(at, json.find('}', at) - at);
}

// Every year of the reopened replay within half a per cent of the estimate's last replay.
void expectSameReplay(const std::string& estimate, const std::string& reopened, const std::string& area)
{
    const std::map<int, double> expected = winterDensities(estimate, "years");
    const std::map<int, double> replayed = winterDensities(reopened, "replay");
    ASSERT_GE(expected.size(), 6u) << area;
    ASSERT_EQ(replayed.size(), expected.size()) << area;
    for (const auto& [year, density] : expected) {
        ASSERT_TRUE(replayed.count(year)) << area << " " << year;
        EXPECT_NEAR(replayed.at(year), density, 0.005 * density) << area << " " << year;
    }
}

struct BundledServer
{
    ravik::test::TempDir data;
    std::string url = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    ravik::LocalDataServer server;
};

} // namespace

// Estimated, saved and opened again without the server, an area replays its history as the
// estimate's last replay did and keeps the estimate: density, carrying capacity and trend.
// Ydre, Särna-Idre, Norrbotten's ÄFO 1 and an area whose estimate has a falling capacity.
TEST(CliFiles, AnEstimatedAreaReopensWithItsReplay)
{
    BundledServer s;
    ASSERT_EQ(s.server.startIfNeeded(s.url, {RAVIK_DATASERVER_EXE}, s.data.path().string()),
              ravik::LocalDataServer::Outcome::Started);
    ravik::test::TempDir dir;
    for (const std::string area : {"5/7", "20/1", "25/1", "7/7"}) {
        const std::string file = dir.folder() + "område.omr";
        const CliResult estimate =
            cli({"estimate", "--area", area, "--server", s.url, "--seed", "3", "--json", "--save-area", file});
        ASSERT_EQ(estimate.status, ExitOk) << area << estimate.err;
        const CliResult reopened = cli({"open-area", file, "--seed", "3", "--json"});
        ASSERT_EQ(reopened.status, ExitOk) << area << reopened.err;
        EXPECT_NE(reopened.out.find("\"failure\": null"), std::string::npos) << area;
        expectSameReplay(estimate.out, reopened.out, area);

        const double trend = jsonValue(estimate.out, "CapacityTrend");
        if (area == "7/7") {
            EXPECT_LT(trend, -1) << "the case of a falling capacity";
        }
        EXPECT_DOUBLE_EQ(jsonValue(reopened.out, "CapacityTrend"), trend) << area;
        for (const char* control : {"Trk_density", "Trk_barkraftovrig"})
            EXPECT_EQ(jsonValue(reopened.out, control), jsonValue(estimate.out, control)) << area << control;
        const std::string start = recordOf(reopened.out, static_cast<int>(jsonValue(estimate.out, "start_year")));
        ASSERT_FALSE(start.empty()) << area;
        EXPECT_DOUBLE_EQ(jsonValue(start, "StartDens"), jsonValue(estimate.out, "Trk_density") / 10) << area;
        EXPECT_EQ(jsonValue(start, "CC"), jsonValue(estimate.out, "Trk_barkraftovrig")) << area;
        EXPECT_DOUBLE_EQ(jsonValue(start, "CCSlope"), trend) << area;
        EXPECT_GT(jsonValue(start, "R2"), 0) << area;
        EXPECT_GT(jsonValue(start, "Error"), 0) << area << ": the estimate's spread";
    }
}

// An estimate of Ydre from the bundled server with --seed 3, saved by the version whose files
// carried neither the estimate's trend nor the area's land area as the model uses it, opens and
// replays as the estimate did (its trend was 0).
TEST(CliFiles, AnAreaFileOfTheEarlierVersionOpens)
{
    const std::string fixture =
        (std::filesystem::path(RAVIK_SERVER_DATA_DIR).parent_path().parent_path() / "tests/cli/data/ydre-skattad.omr")
            .string();
    ASSERT_TRUE(std::filesystem::exists(fixture)) << fixture;
    BundledServer s;
    ASSERT_EQ(s.server.startIfNeeded(s.url, {RAVIK_DATASERVER_EXE}, s.data.path().string()),
              ravik::LocalDataServer::Outcome::Started);
    const CliResult estimate = cli({"estimate", "--area", "5/7", "--server", s.url, "--seed", "3", "--json"});
    ASSERT_EQ(estimate.status, ExitOk) << estimate.err;

    const CliResult reopened = cli({"open-area", fixture, "--seed", "3", "--json"});
    ASSERT_EQ(reopened.status, ExitOk) << reopened.err;
    EXPECT_NE(reopened.out.find("\"AreaName\": \"Ydre\""), std::string::npos);
    EXPECT_EQ(jsonValue(reopened.out, "StartYearIndex"), 2);
    EXPECT_EQ(jsonValue(reopened.out.substr(reopened.out.find("\"settings\"")), "LandAreaHa"), 66444)
        << "the model's land area is the area's";
    expectSameReplay(estimate.out, reopened.out, "5/7");
}
