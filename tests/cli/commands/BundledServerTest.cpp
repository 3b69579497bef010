// ravik-cli without --server finds its data as the window does: the bundled server is started
// when nothing answers at the default address on this machine, and stopped when the command ends.
// A failed import names the server: the one on this machine as not answering, the internet only
// for one elsewhere.

#include "cli/CliTestSupport.h"
#include "support/FreePort.h"
#include "support/TempDir.h"

#include "areadata/LocalDataServer.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

using namespace ravik::cli;
using ravik::cli::test::CliResult;

namespace {

CliResult cliWith(const std::vector<std::string>& args, const CliPlaces& places)
{
    std::ostringstream out, err;
    const int status = runCli(args, places, out, err);
    return {status, out.str(), err.str()};
}

// A default address on a free loopback port, the build's server and a fresh data folder.
CliPlaces placesIn(const ravik::test::TempDir& data, std::vector<std::string> programs = {RAVIK_DATASERVER_EXE})
{
    return {"http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/",
            std::move(programs), data.path().string()};
}

bool answers(const std::string& url)
{
    ravik::ServerAddress a;
    return ravik::ParseServerAddress(url, a) && ravik::PortAnswers(a.host, a.port, 300);
}

} // namespace

TEST(CliBundledServer, StartsTheBundledServerWhenNothingAnswersAndStopsItAfterwards)
{
    ravik::test::TempDir data;
    const CliPlaces places = placesIn(data);
    ASSERT_FALSE(answers(places.defaultServer));

    const CliResult r = cliWith({"estimate", "--area", "5/7", "--json"}, places);
    ASSERT_EQ(r.status, ExitOk) << r.err;
    EXPECT_NE(r.out.find("\"name\": \"Ydre\""), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "dataserver.sqlite")) << "the server's database is the user's";
    EXPECT_FALSE(answers(places.defaultServer)) << "the server started for the command ends with it";

    // Both methods share one server: it is started once and serves the second session too.
    const CliResult both = cliWith({"estimate", "--area", "5/7", "--method", "both", "--threads", "1"}, places);
    EXPECT_EQ(both.status, ExitOk) << both.err;
    EXPECT_FALSE(answers(places.defaultServer));
}

TEST(CliBundledServer, AServerThatDoesNotAnswerIsNamed)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> extra;  // arguments after the area
        bool programFound;
        const char* told;
        const char* notTold;
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    const std::vector<Case> cases = {
        {"--server on this machine: nothing is started", {"--server", closed}, true,
         "Dataservern på den här datorn svarar inte", "internet"},
        {"no bundled server program", {}, false, "Programmet ravik-dataserver hittades inte", "internet"},
        {"a server elsewhere", {"--server", "http://ravik.invalid/produktion/"}, true,
         "Är du ansluten till internet? Dataservern (http://ravik.invalid/produktion/) svarar inte", "den här datorn"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"area", "estimate", "outlook"}) {
            ravik::test::TempDir data;
            const CliPlaces places =
                c.programFound ? placesIn(data) : placesIn(data, {(data.path() / "ravik-dataserver").string()});
            std::vector<std::string> args = {command, "--area", "5/7"};
            args.insert(args.end(), c.extra.begin(), c.extra.end());
            const CliResult r = cliWith(args, places);
            EXPECT_EQ(r.status, ExitFailure) << c.what << ", " << command << ": " << r.err;
            EXPECT_NE(r.err.find(c.told), std::string::npos) << c.what << ", " << command << ": " << r.err;
            EXPECT_EQ(r.err.find(c.notTold), std::string::npos) << c.what << ", " << command << ": " << r.err;
            EXPECT_FALSE(std::filesystem::exists(data.path() / "dataserver.log")) << c.what << ": nothing started";
        }
    }
}

TEST(CliBundledServer, AKilledServerIsCollectedAtOnceAndReplacedByTheNextStart)
{
    ravik::test::TempDir data;
    const CliPlaces places = placesIn(data);
    ravik::LocalDataServer server;
    ASSERT_EQ(server.startIfNeeded(places.defaultServer, places.serverPrograms, places.dataFolder),
              ravik::LocalDataServer::Outcome::Started);
    const int pid = server.pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // Collected without a call of the server's: no zombie waits for the next request.
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    for (int i = 0; i < 200 && std::filesystem::exists(process); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(std::filesystem::exists(process)) << "the killed server stays a zombie";
    // The watcher marks it ended right after collecting it.
    for (int i = 0; i < 100 && server.running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(server.running());
    EXPECT_EQ(server.startIfNeeded(places.defaultServer, places.serverPrograms, places.dataFolder),
              ravik::LocalDataServer::Outcome::Started);
    EXPECT_TRUE(answers(places.defaultServer));
    server.stop();
    EXPECT_FALSE(answers(places.defaultServer));
}
