// What the operator watches: /healthz, /metrics, and answers that survive a database restart.
#include "ServerTestSupport.h"

#include "areadata/ServerClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace ravik::server::test {

namespace {

std::string get(int port, const std::string& path)
{
    return RawExchange(port, "GET " + path + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
}

} // namespace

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
    store.database().exec("CREATE TRIGGER full_disk BEFORE INSERT ON health_checks BEGIN SELECT RAISE(FAIL, 'disk full'); END;"
                          "CREATE TRIGGER full_disk2 BEFORE UPDATE ON health_checks BEGIN SELECT RAISE(FAIL, 'disk full'); END;");
    const std::string health = get(server.port(), "/healthz");
    EXPECT_EQ(health.rfind("HTTP/1.1 503", 0), 0u) << health;
    EXPECT_NE(health.find("tar inte emot skrivningar"), std::string::npos) << health;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(get(server.port(), "/metrics").find("ravik_database_errors_total 1\n"), std::string::npos);
}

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
    ASSERT_EQ(upload("aaaaaaaaaaaaaaaa"), "Registrerat"); // the verifiers have connections of their own too
    const std::string expected = ServerClient(server.base()).ServerGet("raviksql.php", query);
    // What a restart of the database server does to them: every other connection is ended.
    AreaStore admin(db, false);
    admin.database().exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                          "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(ServerClient(server.base()).ServerGet("raviksql.php", query), expected) << n;
    EXPECT_EQ(upload("bbbbbbbbbbbbbbbb"), "Registrerat");
    EXPECT_TRUE(admin.uploads().pendingIds(10).empty()) << "replayed on a new connection";
    admin.database().exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                          "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    EXPECT_EQ(get(server.port(), "/healthz").rfind("HTTP/1.1 200", 0), 0u);
}

} // namespace ravik::server::test
