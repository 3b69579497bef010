/*
 * End-to-end tests that start the data server program as a child process through ServerProcess,
 * talk to it over HTTP with ServerClient, and then read its database directly with AreaStore. They
 * cover startup and clean stopping on signals, keeping every acknowledged upload across SIGKILL
 * and SIGTERM on both SQLite and PostgreSQL, command-line import and copying, refusal of bad
 * options, and two servers sharing one PostgreSQL database. Each test gets its database from a
 * TempDir or from RAVIK_NEW_DATABASE, so no state passes from one test to the next.
 */
#include "store/AreaStore.h"
#include "store/CsvImport.h"
#include "ServerTestSupport.h"

#include "core/NumberFormat.h"
#include "areadata/ServerClient.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

using namespace ravik::server;
using ravik::ServerClient;
using ravik::ServerError;
using ravik::test::TempDir;

namespace {

std::vector<std::string> serverArgs(const std::string& db)
{
    // Port 0 lets the server pick a free port, which it reports in its first output line for
    // waitUntilListening to read. Uploads are unlimited at 0. The limit's value is kept last so
    // that a test can overwrite it through args.back().
    return {"--port", "0", "--db", db, "--seed-data", test::SeedDataDir(), "--uploads-per-minute", "0"};
}

} // namespace

TEST(ServerProcess, StartsOnAFreePortAndStopsCleanlyOnSigtermAndSigint)
{
    // Each signal gets a fresh database and process, and each must end the server with exit status
    // 0 within ten seconds after it has answered a request.
    for (int sig : {SIGTERM, SIGINT}) {
        TempDir dir;
        test::ServerProcess server(serverArgs(dir.folder() + "db.sqlite"));
        ASSERT_TRUE(server.waitUntilListening());
        const ServerClient client(server.base());
        // A read request against the bundled seed data shows the server is serving before it is
        // stopped.
        EXPECT_EQ(client.ServerGet("ravikAFOsql.php", "a=26&b=dummy&c=dummy&d=tkwjooqio"), "26|Hela landet");
        server.signal(sig);
        EXPECT_EQ(server.wait(std::chrono::seconds(10)), 0) << sig;
    }
}

// Runs each test once per storage backend; the TempDir gives each run its own folder, which holds
// the SQLite file for that backend.
class ServerProcessBackends : public ::testing::TestWithParam<test::Backend>
{
protected:
    TempDir dir;
};

// BackendName turns the parameter into the suffix Sqlite or Postgres on each test's name.
INSTANTIATE_TEST_SUITE_P(Backends, ServerProcessBackends,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres), test::BackendName);

namespace {

/// Eight clients upload (each upload with mortality settings of its own, so none is crowded
/// out) until the server, sent `sig` once 100 are acknowledged, is gone. Returns the identities
/// of the acknowledged uploads; `exitStatus` and `stopTime` tell how the server ended.
/// The server verifies nothing, so the uploads stay pending.
std::set<std::string> uploadUntilStopped(const std::string& db, int sig, int& exitStatus,
                                         std::chrono::steady_clock::duration& stopTime)
{
    // Guards acknowledged, which the eight client threads fill and the waiting loop below reads.
    std::mutex lock;
    std::set<std::string> acknowledged;
    // No replays in this server: an upload is acknowledged once committed (a server that replays
    // answers after the verdict, and each of these uploads would first need a base estimation).
    std::vector<std::string> args = serverArgs(db);
    args.insert(args.end(), {"--verify-threads", "0"});
    test::ServerProcess server(args);
    // An empty set makes the callers' ASSERT_GE on the count fail.
    if (!server.waitUntilListening())
        return {};
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            const ServerClient client(server.base(), {std::chrono::seconds(2), std::chrono::seconds(5)});
            for (int n = 0; !stop; ++n) {
                const std::string identity = "k" + std::to_string(c) + "-" + std::to_string(n);
                // j separates the threads, and i and k together differ for every n below 201 × 7 =
                // 1407, so no two uploads share their settings. For example, c = 3 and n = 205
                // give i=4, j=3, k=1.
                const std::string mortality = "&i=" + std::to_string(n % 201) + "&j=" + std::to_string(c)
                                              + "&k=" + std::to_string(n / 201 % 7);
                try {
                    const std::string answer =
                        client.ServerGet("hr2sql.php", "a=krasch&b=" + test::InstallationOf(identity)
                                                           + "&c=0,500&d=230&e=7,200&f=14052013&g=tkwjooqio&h=1,500"
                                                           + mortality + "&l=0,400&m=9");
                    // Only an upload answered with Registrerat counts as acknowledged; any other
                    // answer is neither counted nor treated as an error.
                    if (answer == "Registrerat") {
                        std::lock_guard<std::mutex> g(lock);
                        acknowledged.insert(identity);
                    }
                } catch (const ServerError&) {
                    // Once a request throws, the thread stops, so it never retries against a
                    // server that has ended.
                    return; // the server is gone
                }
            }
        });
    }
    // Polls every 10 ms for up to 1000 rounds, about ten seconds, until 100 uploads are
    // acknowledged. If that count is never reached, the signal is sent anyway and the callers'
    // check on the count fails.
    for (int i = 0; i < 1000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::lock_guard<std::mutex> g(lock);
        if (acknowledged.size() >= 100)
            break;
    }
    // stopTime runs from the signal to the reaped exit, so it covers the server's whole shutdown.
    const auto start = std::chrono::steady_clock::now();
    server.signal(sig);
    exitStatus = server.wait(std::chrono::seconds(10));
    stopTime = std::chrono::steady_clock::now() - start;
    // stop is raised only after the server has ended, so the clients keep sending during shutdown.
    // Each thread leaves at its next failed request or at the loop check.
    stop = true;
    for (std::thread& t : clients)
        t.join();
    return acknowledged;
}

std::set<std::string> storedUploads(const std::string& db)
{
    std::set<std::string> stored;
    // Opened after the server has ended, directly on the database the server wrote.
    AreaStore store(db, false);
    // Only uploads sent with a=krasch are selected. identity_b holds the installation identity,
    // which is why callers look up InstallationOf(identity) rather than the raw name.
    const std::unique_ptr<SqlStatement> s = store.database().prepare(
        "SELECT identity_b FROM audit WHERE identity_a = 'krasch'");
    while (s->step())
        stored.insert(s->text(0));
    return stored;
}

} // namespace

TEST_P(ServerProcessBackends, KillingTheServerDuringUploadsLosesNoAcknowledgedUpload)
{
    RAVIK_NEW_DATABASE(db, GetParam(), dir.folder());
    int status = 0;
    std::chrono::steady_clock::duration stopTime{};
    const std::set<std::string> acknowledged = uploadUntilStopped(db, SIGKILL, status, stopTime);
    // ServerProcess::wait reports death by a signal as 128 plus the signal number, which is 137
    // for SIGKILL.
    EXPECT_EQ(status, 128 + SIGKILL);
    ASSERT_GE(acknowledged.size(), 100u);
    const std::set<std::string> stored = storedUploads(db);
    for (const std::string& identity : acknowledged)
        EXPECT_TRUE(stored.count(test::InstallationOf(identity))) << identity << " was acknowledged but is lost";

    // The database opens again and the server serves from it.
    test::ServerProcess again(serverArgs(db));
    ASSERT_TRUE(again.waitUntilListening());
    // It answers, and an upload left pending is never handed out before its replay.
    const std::string& one = *acknowledged.begin();
    // Recovers the thread and counter from the identity. For k3-17, stoi of "3-17" stops at the
    // dash and gives c = 3, and the text after the dash gives n = 17.
    const int c = std::stoi(one.substr(1)), n = std::stoi(one.substr(one.find('-') + 1));
    // The e, f and g parameters repeat the i, j and k this upload was sent with, so the request
    // asks about the settings of an upload that is still pending.
    const std::string answer = ServerClient(again.base())
                                   .ServerGet("raviksql_R2.php", "a=14&b=5&c=2013&d=tkwjooqio&e=" + std::to_string(n % 201)
                                                                     + "&f=" + std::to_string(c)
                                                                     + "&g=" + std::to_string(n / 201 % 7));
    // Either answer passes; any other is printed in the failure message.
    EXPECT_TRUE(answer == "Ingen kalibrering" || answer.rfind("R2;", 0) == 0) << answer;
}

TEST_P(ServerProcessBackends, SigtermDuringUploadsStopsWithinTwoSecondsKeepingEveryAcknowledgedUpload)
{
    RAVIK_NEW_DATABASE(db, GetParam(), dir.folder());
    int status = -1;
    std::chrono::steady_clock::duration stopTime{};
    const std::set<std::string> acknowledged = uploadUntilStopped(db, SIGTERM, status, stopTime);
    // SIGTERM must give exit status 0, unlike the 128 + SIGKILL expected in the test above.
    EXPECT_EQ(status, 0);
    EXPECT_LT(stopTime, std::chrono::seconds(2));
    ASSERT_GE(acknowledged.size(), 100u);
    const std::set<std::string> stored = storedUploads(db);
    for (const std::string& identity : acknowledged)
        EXPECT_TRUE(stored.count(test::InstallationOf(identity))) << identity << " was acknowledged but is lost";
}

TEST(ServerProcess, ImportLoadsAWholeFileOrNothing)
{
    TempDir dir;
    test::WriteSmallData(dir.folder());
    const std::string db = dir.folder() + "db.sqlite";
    // Both files are imported in one run; the exit status is 0 on success and 1 when an import is
    // refused, as the steps below expect.
    ASSERT_EQ(test::RunServerCommand({"--db", db, "--import", dir.folder() + "areas.csv", "--import",
                                      dir.folder() + "statistics.csv"}),
              0);
    {
        AreaStore store(db, false);
        // County 14 lists three entries in the small data (0, 5 and 7), and area 5 has the years
        // 2012, 2013 and 2015.
        EXPECT_EQ(store.areasOf(14).size(), 3u);
        EXPECT_EQ(store.years(14, 5, 2100).size(), 3u);
    }

    // A file with one bad row changes nothing.
    const std::string update = dir.folder() + "update.csv";
    const std::string header = StatisticsCsvHeader;
    // The second row differs from the first only in its year and its ninth field, 1,3 instead of
    // 0,3. The whole file, including the good 2016 row, must be refused.
    std::ofstream(update) << header << "\n"
                          << "14;5;2016;1;1;1;1;4;0,3;0,5;0,4;11000;99000;190;160;64;60;1;1;1;1;0;0\n"
                          << "14;5;2017;1;1;1;1;4;1,3;0,5;0,4;11000;99000;190;160;64;60;1;1;1;1;0;0\n";
    EXPECT_EQ(test::RunServerCommand({"--db", db, "--import", update}), 1);
    // A year of an area nobody has listed changes nothing either.
    std::ofstream(update) << header << "\n" << "14;8;2016;1;1;1;1;4;0,3;0,5;0,4;11000;99000;190;160;64;60;1;1;1;1;0;0\n";
    // Area 8 is not in areas.csv, so this single row must be refused too. Writing to update again
    // truncates the earlier file.
    EXPECT_EQ(test::RunServerCommand({"--db", db, "--import", update}), 1);
    {
        AreaStore store(db, false);
        // Still the three original years after both refused files.
        EXPECT_EQ(store.years(14, 5, 2100).size(), 3u);
    }

    // A good file adds its years and replaces the ones it repeats.
    std::ofstream(update) << header << "\r\n"
                          << "14;5;2016;1;1;1;1;4;0.3;0,5;0,4;11000;99000;190;160;64;60;1;1;1;1;0;0\r\n"
                          << "14;5;2015;7;7;7;7;28;;;;11000;99000;;;;;1;1;1;1;0;0\r\n";
    // This file uses CRLF line ends, a decimal point in 0.3 and empty fields in the 2015 row, and
    // all of it must be accepted.
    EXPECT_EQ(test::RunServerCommand({"--db", db, "--import", update}), 0);
    AreaStore store(db, false);
    // As the checks expect, the years come in ascending order: 2012, 2013, 2015, 2016. Index 2 is
    // the replaced 2015 and index 3 the new 2016. Values start at the first field after the year,
    // so values[4] is the total (28, where it was 330) and values[5] is the ninth field (empty in
    // 2015, 0.3 in 2016).
    const std::vector<YearRow> years = store.years(14, 5, 2100);
    ASSERT_EQ(years.size(), 4u);
    EXPECT_EQ(years[2].year, 2015);
    EXPECT_EQ(years[2].values[4], 28.0);
    EXPECT_FALSE(years[2].values[5]);
    EXPECT_EQ(years[3].values[5], 0.3);

    // The whole database copies to an empty one, and only to an empty one.
    const std::string copy = dir.folder() + "copy.sqlite";
    // copy.sqlite does not exist yet, so the first copy succeeds; the second finds it filled and
    // must exit with 1.
    EXPECT_EQ(test::RunServerCommand({"--db", db, "--copy-to", copy}), 0);
    EXPECT_EQ(AreaStore(copy, false).years(14, 5, 2100).size(), 4u);
    EXPECT_EQ(test::RunServerCommand({"--db", db, "--copy-to", copy}), 1);
}

TEST(ServerProcess, TheLoadToolGetsAnAnswerToEveryRequestFromThirtyTwoConnections)
{
    TempDir dir;
    test::ServerProcess server(serverArgs(dir.folder() + "db.sqlite"));
    ASSERT_TRUE(server.waitUntilListening());
    // The load program gets the server's port from port(), which parses it out of base(), and runs
    // 32 connections for two seconds.
    test::ServerProcess load({"--port", std::to_string(server.port()), "--connections", "32", "--seconds", "2"},
                             RAVIK_DATASERVER_LOAD_EXE);
    EXPECT_EQ(load.wait(std::chrono::seconds(30)), 0); // 1 when any request failed
}

TEST(ServerProcess, RefusesBadOptionsAndMissingSeedData)
{
    TempDir dir;
    // Malformed or unknown options must exit with 2. The last two commands are well formed and
    // must fail with 1: one on a missing seed folder, the other on a database path inside a folder
    // that does not exist.
    EXPECT_EQ(test::RunServerCommand({"--port", "abc"}), 2);
    EXPECT_EQ(test::RunServerCommand({"--port", "70000"}), 2);
    EXPECT_EQ(test::RunServerCommand({"--nonsense", "1"}), 2);
    EXPECT_EQ(test::RunServerCommand({"--port"}), 2);
    EXPECT_EQ(test::RunServerCommand({"--port", "0", "--db", dir.folder() + "new.sqlite", "--seed-data",
                                      dir.folder() + "saknas"}),
              1);
    EXPECT_EQ(test::RunServerCommand({"--port", "0", "--db", dir.folder() + "ingen/mapp/db.sqlite"}), 1);
}

TEST(ServerProcess, TwoServersOnOnePostgresDatabaseShareUploadsAndKeepTheBoundsOfAKey)
{
    TempDir dir;
    // Both servers get the same database URI from the one shared cluster.
    RAVIK_NEW_DATABASE(db, test::Backend::Postgres, dir.folder());
    test::ServerProcess first(serverArgs(db));
    ASSERT_TRUE(first.waitUntilListening());
    test::ServerProcess second(serverArgs(db));
    ASSERT_TRUE(second.waitUntilListening());
    // Eight clients, half on each server, all upload for one key at once.
    std::atomic<int> acknowledged{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            // Odd thread numbers use the second server and even ones the first.
            const ServerClient client((c % 2 ? second : first).base());
            for (int n = 0; n < 25; ++n) {
                // c * 25 + n runs from 0 to 199 without repeats. For c = 2 and n = 3 the fit is
                // 100 + 53 × 3 = 259, sent as 0,259.
                const int fit = 100 + (c * 25 + n) * 3; // 100..697, all different
                // Every parameter other than the installation and the fit is the same in all 200
                // uploads, so they all fall on one key.
                const std::string answer = client.ServerGet(
                    "hr2sql.php", "a=tva&b=" + test::InstallationOf("k" + std::to_string(c)) + "&c=0," + std::to_string(fit)
                                      + "&d=230&e=7,200&f=14052013&g=tkwjooqio&h=1,500&i=8&j=2&k=2&l=0,400&m=9");
                if (answer == "Registrerat")
                    ++acknowledged;
                else
                    ADD_FAILURE() << answer;
            }
        });
    }
    for (std::thread& t : clients)
        t.join();
    EXPECT_EQ(acknowledged.load(), 200);
    // A second count, read from the database, shows that the two servers stored all 200 uploads in
    // the one database.
    EXPECT_EQ(AreaStore(db, false).uploadCount(), 200);
    // Unlike uploadUntilStopped, no --verify-threads 0 is passed here. The checks below run only
    // once no upload is pending.
    ASSERT_TRUE(test::WaitUntilVerified(db));
    AreaStore store(db, false);
    const std::unique_ptr<SqlStatement> rows = store.database().prepare("SELECT count(*) FROM calibrations");
    ASSERT_TRUE(rows->step());
    // However many uploads were replayed, the key keeps at most ten calibration rows.
    EXPECT_LE(rows->integer(0), 10);
    // The uploads differ only in the fit they claim: both servers hand out the one calibration
    // with the fit of their own replay, whatever was claimed.
    const std::string served =
        ServerClient(first.base()).ServerGet("raviksql_R2.php", "a=14&b=5&c=2013&d=tkwjooqio&e=8&f=2&g=2");
    // Both servers must give identical answers for the key's settings.
    EXPECT_EQ(ServerClient(second.base()).ServerGet("raviksql_R2.php", "a=14&b=5&c=2013&d=tkwjooqio&e=8&f=2&g=2"),
              served);
    const std::unique_ptr<SqlStatement> fits =
        store.database().prepare("SELECT DISTINCT server_fit FROM audit WHERE server_fit IS NOT NULL");
    std::vector<double> serverFits;
    while (fits->step())
        serverFits.push_back(fits->real(0));
    // Exactly one distinct server fit may appear among the replayed uploads, although 200
    // different fits were claimed.
    ASSERT_EQ(serverFits.size(), 1u);
    // A positive fit must appear, formatted by ServerReal, after the R2; prefix within the first
    // eight characters. Otherwise no calibration is served.
    if (serverFits[0] > 0)
        EXPECT_EQ(served.substr(0, 8), "R2;" + ravik::ServerReal(serverFits[0]));
    else
        EXPECT_EQ(served, "Ingen kalibrering");
}

TEST(ServerProcess, TwoServersOnOnePostgresDatabaseHoldAClientToOneUploadLimit)
{
    TempDir dir;
    RAVIK_NEW_DATABASE(db, test::Backend::Postgres, dir.folder());
    std::vector<std::string> args = serverArgs(db);
    // Five uploads per minute per installation, replacing the value serverArgs put last.
    args.back() = "5"; // --uploads-per-minute
    test::ServerProcess first(args);
    ASSERT_TRUE(first.waitUntilListening());
    test::ServerProcess second(args);
    ASSERT_TRUE(second.waitUntilListening());
    // Manual uploads (fit 0, answered at once) from one address and many installations, each to
    // the other server: the address may send four times an installation's 5. The limit counts
    // calendar minutes: a run that crosses into a new one is made again.
    const auto minute = [] { return std::time(nullptr) / 60; };
    // Each attempt uses fresh installation names (attempt * 100 + n), so installations from an
    // earlier attempt cannot count against this one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t start = minute();
        int accepted = 0, refused = 0;
        // The 24 requests alternate between the servers. With an address limit of 4 × 5 = 20, the
        // two servers together must accept 20 and refuse the other 4, which shows they share the
        // count.
        for (int n = 0; n < 24; ++n) {
            const ServerClient client((n % 2 ? second : first).base());
            const std::string answer = client.ServerGet(
                "hr2sql.php", "a=grans&b=" + test::InstallationOf("k" + std::to_string(attempt * 100 + n))
                                  + "&c=0,000&d=230&e=0&f=14052013&g=tkwjooqio&h=0&i=8&j=2&k=2&l=0,400&m=9");
            (answer == "Registrerat" ? accepted : refused) += 1;
            if (answer != "Registrerat") {
                EXPECT_EQ(answer, "HTTP/1.1 429 Too Many Requests");
            }
        }
        // If the minute changed during the run, some requests fell into a new window and the
        // counts do not apply, so the run is repeated.
        if (minute() != start)
            continue;
        EXPECT_EQ(accepted, 20);
        EXPECT_EQ(refused, 4);
        return;
    }
    // Reached only when all three attempts crossed a minute boundary.
    FAIL() << "every run crossed a minute";
}
