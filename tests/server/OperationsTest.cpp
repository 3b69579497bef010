// What the operator watches: /healthz, /metrics, the logs, answers that survive a database
// restart, and uploads a dead server left pending.
#include "ServerTestSupport.h"

#include "areadata/ServerClient.h"
#include "text/ServerLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ravik::server::test {

namespace {

// Sends a bare GET that closes the connection and returns the whole raw answer, status line and
// headers included; callers test the status with rfind(..., 0), which only matches at the start.
std::string get(int port, const std::string& path)
{
    return RawExchange(port, "GET " + path + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
}

} // namespace

// The first /healthz answer and the upload are the two 200 answers the metrics must show; the
// /metrics request itself is not yet counted when its own answer is built.
TEST(Operations, HealthAndMetricsTellWhatTheServerDoes)
{
    RunningServer server(SeedDataDir());
    EXPECT_EQ(get(server.port(), "/healthz").rfind("HTTP/1.1 200", 0), 0u);
    const ServerClient client(server.base());
    EXPECT_EQ(client.ServerGet("hr2sql.php", "a=drift&b=0123456789abcdef&c=0,606&d=254&e=17,500&f=14012013&g=tkwjooqio"
                                             "&h=-3,200&i=8&j=2&k=2&l=1,780&m=11"),
              "Registrerat");
    // A request is counted once its answer has gone out, a moment after the client has it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string metrics = get(server.port(), "/metrics");
    ASSERT_EQ(metrics.rfind("HTTP/1.1 200", 0), 0u) << metrics;
    // Each expected counter line ends in its newline so that a count of 2 cannot also match 20 or
    // 21.
    for (const char* line : {"# TYPE ravik_http_request_duration_seconds histogram",
                             "ravik_http_request_duration_seconds_bucket{le=\"+Inf\"} 2\n",
                             "ravik_http_requests_total{status=\"200\"} 2\n",
                             "ravik_uploads_verified_total{verdict=\"verified\"} 1\n",
                             "ravik_uploads_verified_total{verdict=\"refused\"} 0\n",
                             "ravik_verification_queue_length{state=\"queued\"} 0\n",
                             "ravik_verification_queue_length{state=\"replaying\"} 0\n",
                             "ravik_refusals_total{reason=\"rate_limit\"} 0\n", "ravik_database_errors_total 0\n",
                             "ravik_verification_cpu_seconds_count 1\n", "Content-Type: text/plain; version=0.0.4"})
        EXPECT_NE(metrics.find(line), std::string::npos) << line << "\n" << metrics;

    // /healthz writes: a database that reads but refuses writes (a full disk) is reported with
    // the part that failed, and counted.
    AreaStore store(server.databasePath(), false);
    // Two triggers make every insert and update on health_checks fail while reads still work, so
    // only a /healthz that writes can notice the fault.
    store.database().exec("CREATE TRIGGER full_disk BEFORE INSERT ON health_checks BEGIN SELECT RAISE(FAIL, 'disk full'); END;"
                          "CREATE TRIGGER full_disk2 BEFORE UPDATE ON health_checks BEGIN SELECT RAISE(FAIL, 'disk full'); END;");
    const std::string health = get(server.port(), "/healthz");
    // The 503 answer must carry the expected text naming the failed part, and the failure raises
    // the database error counter from 0 to 1.
    EXPECT_EQ(health.rfind("HTTP/1.1 503", 0), 0u) << health;
    EXPECT_NE(health.find("tar inte emot skrivningar"), std::string::npos) << health;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(get(server.port(), "/metrics").find("ravik_database_errors_total 1\n"), std::string::npos);
}

// Six readers at once make the pool hold several connections; once pg_terminate_backend has ended
// every connection but the test's own, each of the eight reads must still give the earlier answer.
TEST(Operations, StalePostgresConnectionsAreReplacedBeforeAnyAnswerFails)
{
    ravik::test::TempDir dir;
    RAVIK_NEW_DATABASE(db, Backend::Postgres, dir.folder());
    RunningServer server(SeedDataDir(), 2026, db);
    // Several pooled connections: readers at once.
    const std::string query = "a=14&b=1&c=1&d=tkwjooqio&e=8&f=2&g=2";
    std::vector<std::thread> readers;
    for (int r = 0; r < 6; ++r)
        readers.emplace_back([&] { ServerClient(server.base()).ServerGet("raviksql.php", query); });
    for (std::thread& t : readers)
        t.join();
    const auto upload = [&](const std::string& identity) {
        return ServerClient(server.base())
            .ServerGet("hr2sql.php", "a=drift&b=" + identity + "&c=0,606&d=254&e=17,500&f=14012013&g=tkwjooqio"
                                                              "&h=-3,200&i=8&j=2&k=2&l=1,780&m=11");
    };
    // Uploading before the connections are ended gives the verifiers connections that are ended
    // along with the readers'.
    ASSERT_EQ(upload("aaaaaaaaaaaaaaaa"), "Registrerat"); // the verifiers have connections of their own too
    const std::string expected = ServerClient(server.base()).ServerGet("raviksql.php", query);
    // What a restart of the database server does to them: every other connection is ended.
    AreaStore admin(db, false);
    admin.database().exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                          "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(ServerClient(server.base()).ServerGet("raviksql.php", query), expected) << n;
    EXPECT_EQ(upload("bbbbbbbbbbbbbbbb"), "Registrerat");
    // No pending ids means the second upload was replayed after the verifiers lost their old
    // connections.
    EXPECT_TRUE(admin.uploads().pendingIds(10).empty()) << "replayed on a new connection";
    // A second round of terminations checks that /healthz, too, gets a working connection and
    // answers 200.
    admin.database().exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                          "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    EXPECT_EQ(get(server.port(), "/healthz").rfind("HTTP/1.1 200", 0), 0u);
}

TEST(Operations, AServerTakesUpTheUploadsAnotherLeftPendingAndLogsEachRequest)
{
    ravik::test::TempDir dir;
    RAVIK_NEW_DATABASE(db, Backend::Postgres, dir.folder());
    const std::string accessLog = dir.folder() + "access.log";
    const std::vector<std::string> common = {"--port", "0", "--db", db, "--seed-data", SeedDataDir()};
    std::vector<std::string> idle = common, working = common;
    idle.insert(idle.end(), {"--verify-threads", "0"});
    working.insert(working.end(), {"--pickup-after", "2", "--access-log", accessLog});
    // The first server has no verify threads, so what it accepts stays pending; the second, given
    // --pickup-after 2 and an access log, is the only one that can replay it.
    ServerProcess first(idle), second(working);
    ASSERT_TRUE(first.waitUntilListening());
    ASSERT_TRUE(second.waitUntilListening());
    // Left pending by the first (it replays nothing, as a server that died before its replay);
    // the second, started before, takes it up within a few seconds.
    ASSERT_EQ(ServerClient(first.base())
                  .ServerGet("hr2sql.php", "a=drift&b=0123456789abcdef&c=0,606&d=254&e=17,500&f=14012013&g=tkwjooqio"
                                           "&h=-3,200&i=8&j=2&k=2&l=1,780&m=11"),
              "Registrerat");
    // Twenty seconds bounds how long the second server may take to take up and verify the upload.
    EXPECT_TRUE(WaitUntilVerified(db, std::chrono::seconds(20)));
    EXPECT_EQ(ServerClient(second.base()).ServerGet("raviksql_R2.php", "a=14&b=1&c=2013&d=tkwjooqio&e=8&f=2&g=2"),
              "R2;0,606;17,500;254;-3,200;1,780");
    // One access-log line per answered request: time, client, method, target, status, time taken.
    EXPECT_EQ(get(second.port(), "/healthz").rfind("HTTP/1.1 200", 0), 0u);
    // Lines are written after an answer has gone out, so the test waits before reading the log.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::ifstream in(accessLog);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Two lines: the R2 read and /healthz, both sent to the second server; the upload went to the
    // first, which has no access log.
    ASSERT_EQ(lines.size(), 2u);
    const std::regex format(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z 127\.0\.0\.1 GET (\S+) (\d{3}) \d+\.\d ms)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[1], m, format)) << lines[1];
    EXPECT_EQ(m[1], "/healthz");
    EXPECT_EQ(m[2], "200");
    // The first line, the R2 read, is checked only for its format.
    EXPECT_TRUE(std::regex_match(lines[0], m, format)) << lines[0];
}

TEST(Operations, LogLinesHaveTheTimeAndLevelAndErrorsAreBoundedPerSecond)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // With a limit of 5, at most five error or warning lines go out per second; here 12 errors
    // give five lines and one warning that counts the 7 left out.
    LogWriter log(file, 5);
    // Twelve errors at the start of one second, a note in the next.
    const auto second = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    };
    const auto start = second();
    // Waiting for a fresh second puts all twelve errors within one second, so the limit is certain
    // to apply.
    while (second() == start)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int n = 0; n < 12; ++n)
        log.write(LogLevel::Error, "Databasfel " + std::to_string(n));
    const auto errors = second();
    // The info line is written in the next second, and the expected output has the warning about
    // left-out lines come out just ahead of it.
    while (second() == errors)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    log.write(LogLevel::Info, "ravik-dataserver har stängts.");
    std::rewind(file);
    std::string text(4096, '\0');
    // The buffer is cut to the bytes actually read; 4096 bytes hold the seven expected lines.
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (INFO|WARNING|ERROR) (.*))");
    std::vector<std::string> said;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        // Every line must have the timestamp and a level, so the summary line is checked against
        // the same format as the rest.
        ASSERT_TRUE(std::regex_match(l, m, line)) << l;
        said.push_back(std::string(m[1]) + " " + std::string(m[2]));
    }
    EXPECT_EQ(said, (std::vector<std::string>{"ERROR Databasfel 0", "ERROR Databasfel 1", "ERROR Databasfel 2",
                                              "ERROR Databasfel 3", "ERROR Databasfel 4",
                                              "WARNING 7 fel- och varningsrader utelämnade (högst 5 i sekunden).",
                                              "INFO ravik-dataserver har stängts."}));
}

} // namespace ravik::server::test
