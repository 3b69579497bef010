/*
 * Tests how a server URL is split into host, port and loopback flag, and how LocalDataServer
 * starts a data server program only when a loopback address has no answer. Each test uses a fresh
 * temporary data directory and a free loopback port. startIfNeeded tries the listed program paths,
 * reports Started, NotNeeded or NotFound, and the server it started stops when its owner is
 * destroyed. One test kills the process by its pid to check that the next call starts a new one.
 */
#include "areadata/LocalDataServer.h"
#include "areadata/ServerClient.h"
#include "areadata/ServerFetch.h"
#include "support/FreePort.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace ravik {
namespace {

TEST(ServerAddressTest, HostPortAndLoopback)
{
    const struct
    {
        const char* url;
        bool ok;
        const char* host;
        int port;
        bool loopback;
    } cases[] = {
        {"http://127.0.0.1:8087/produktion/", true, "127.0.0.1", 8087, true},
        {"http://localhost/produktion/", true, "localhost", 80, true},
        {"http://[::1]:9000/", true, "::1", 9000, true},
        {"http://data.example.se:8087/produktion/", true, "data.example.se", 8087, false},
        {"http://10.0.0.5", true, "10.0.0.5", 80, false},
        {"https://127.0.0.1:8087/", false, "", 0, false},
        {"http://:8087/", false, "", 0, false},
        {"http://127.0.0.1:0/", false, "", 0, false},
        {"http://127.0.0.1:99999/", false, "", 0, false},
        {"http://127.0.0.1:80a/", false, "", 0, false},
    };
    for (const auto& c : cases) {
        ServerAddress a;
        ASSERT_EQ(ParseServerAddress(c.url, a), c.ok) << c.url;
        if (!c.ok)
            continue;
        EXPECT_EQ(a.host, c.host) << c.url;
        EXPECT_EQ(a.port, c.port) << c.url;
        EXPECT_EQ(a.loopback, c.loopback) << c.url;
    }
}

TEST(LocalDataServerTest, StartsWhenNothingAnswersAndStopsAgain)
{
    test::TempDir data;
    // A free port keeps the test from reaching a server that is already running.
    const int port = ravik::test::FreeLoopbackPort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/produktion/";
    {
        LocalDataServer server;
        // The first path does not exist, so the start has to go on to the built program. The
        // server creates its database and log in the given directory.
        ASSERT_EQ(server.startIfNeeded(url, {"/nonexistent/ravik-dataserver", RAVIK_DATASERVER_EXE},
                                       data.path().string()),
                  LocalDataServer::Outcome::Started);
        EXPECT_TRUE(server.running());
        EXPECT_TRUE(PortAnswers("127.0.0.1", port, 500));
        EXPECT_TRUE(std::filesystem::exists(data.path() / "dataserver.sqlite"));
        EXPECT_TRUE(std::filesystem::exists(data.path() / "dataserver.log"));

        // A second window finds it answering and leaves it alone.
        LocalDataServer second;
        // The second object's call finds the port answering, so it starts nothing and owns no
        // process.
        EXPECT_EQ(second.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, data.path().string()),
                  LocalDataServer::Outcome::NotNeeded);
        EXPECT_FALSE(second.running());
    }
    // The first one's end stopped its server.
    EXPECT_FALSE(PortAnswers("127.0.0.1", port, 200));
}

TEST(LocalDataServerTest, AServerKilledBetweenTwoRequestsIsStartedAgain)
{
    using namespace std::chrono_literals;
    test::TempDir data;
    const int port = ravik::test::FreeLoopbackPort();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/produktion/";
    LocalDataServer server;
    ASSERT_EQ(server.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, data.path().string()),
              LocalDataServer::Outcome::Started);
    EXPECT_EQ(server.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, data.path().string()),
              LocalDataServer::Outcome::NotNeeded)
        << "a server it started that still runs is enough";
    // Both durations are passed to the client as its timeout settings.
    const ServerClient client(url, {1000ms, 5000ms});
    const std::string first = client.ServerGet(AreaNamesScript, AreaNamesQuery(5));
    ASSERT_NE(first.find("Ydre"), std::string::npos) << first;

    // The pid is kept so the test can check that the restart is a different process.
    const int killed = server.pid();
    ASSERT_EQ(kill(killed, SIGKILL), 0);
    // Waits up to 200 times 10 ms for the killed server's port to stop answering, so the next
    // request cannot reach it.
    for (int i = 0; i < 200 && PortAnswers("127.0.0.1", port, 50); ++i)
        std::this_thread::sleep_for(10ms);
    // Only the next startIfNeeded restarts the server, so a request made before it fails with
    // ServerError.
    EXPECT_THROW(client.ServerGet(AreaNamesScript, AreaNamesQuery(5)), ServerError);

    // The next request's start finds the server gone and starts it again.
    EXPECT_EQ(server.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, data.path().string()),
              LocalDataServer::Outcome::Started);
    EXPECT_TRUE(server.running());
    EXPECT_NE(server.pid(), killed);
    // The restarted server, using the same data directory, must give the same answer as before.
    EXPECT_EQ(client.ServerGet(AreaNamesScript, AreaNamesQuery(5)), first);
}

TEST(LocalDataServerTest, StartsNothingForAnotherMachineOrWithoutTheProgram)
{
    test::TempDir data;
    LocalDataServer server;
    // A documentation address: never contacted, since it is not this machine.
    EXPECT_EQ(server.startIfNeeded("http://192.0.2.1:8087/produktion/", {RAVIK_DATASERVER_EXE},
                                   data.path().string()),
              LocalDataServer::Outcome::NotNeeded);
    const std::string url = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    // The port is local and free but no listed program exists, so the call reports NotFound.
    EXPECT_EQ(server.startIfNeeded(url, {"/nonexistent/ravik-dataserver"}, data.path().string()),
              LocalDataServer::Outcome::NotFound);
    EXPECT_FALSE(server.running());
    // A start that fails must leave the data directory empty.
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

} // namespace
} // namespace ravik
