// Poisoning tried from outside: the attack tests (label server-attack) of what the server hands out.
#include "ServerTestSupport.h"

#include "areadata/ServerClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace ravik::server::test {

namespace {

std::string uploadQuery(const std::string& identity, const std::string& fit, const std::string& capacity,
                        const std::string& density, const std::string& trend)
{
    return "a=" + identity + "&b=0123456789abcdef&c=" + fit + "&d=" + capacity + "&e=" + density
           + "&f=14012013&g=tkwjooqio&h=" + trend + "&i=8&j=2&k=2&l=1,780&m=11";
}

} // namespace

TEST(Attacks, PoisonedUploadsNeverChangeWhatIsHandedOutForAnAreaWithALegitimateCalibration)
{
    for (const Backend backend : {Backend::Sqlite, Backend::Postgres}) {
        ravik::test::TempDir dir;
        RAVIK_NEW_DATABASE(db, backend, dir.folder());
        RunningServer server(SeedDataDir(), 2026, db);
        const ServerClient client(server.base());
        const std::string r2 = "a=14&b=1&c=2013&d=tkwjooqio&e=8&f=2&g=2";
        const std::string stats = "a=14&b=1&c=1&d=tkwjooqio&e=8&f=2&g=2";

        // The calibration `ravik-cli estimate --area 14/1` uploads is served once verified.
        ASSERT_EQ(client.ServerGet("hr2sql.php", uploadQuery("program", "0,606", "254", "17,500", "-3,200")),
                  "Registrerat");
        ASSERT_TRUE(WaitUntilVerified(db));
        const std::string legitimate = client.ServerGet("raviksql_R2.php", r2);
        ASSERT_EQ(legitimate.substr(0, 7), "R2;0,60") << legitimate;
        const std::string statsBefore = client.ServerGet("raviksql.php", stats);

        // Fit 1 with numbers at the ends of the controls, in-range numbers far from the area's, the
        // legitimate numbers with a fit claimed far above theirs, and a flood of them.
        const std::string poisons[][4] = {{"1,000", "1", "0,100", "-15"},    {"1,000", "1000", "30,000", "15"},
                                          {"1,000", "254", "5,000", "-3,200"}, {"1,000", "254", "17,500", "-3,200"},
                                          {"0,990", "400", "30,000", "0"},     {"1,000", "20", "2,000", "10"}};
        for (int round = 0; round < 3; ++round)
            for (const auto& p : poisons)
                ASSERT_EQ(client.ServerGet("hr2sql.php", uploadQuery("gift" + std::to_string(round), p[0], p[1], p[2], p[3])),
                          "Registrerat");
        ASSERT_TRUE(WaitUntilVerified(db));
        EXPECT_EQ(client.ServerGet("raviksql_R2.php", r2), legitimate);
        EXPECT_EQ(client.ServerGet("raviksql.php", stats), statsBefore);

        // Every poisoned upload is on record as refused with the reason: none is pushed out of
        // the bounded store before its replay.
        AreaStore store(db, false);
        const std::vector<AuditRow> refused = store.uploads().auditWithVerdict(Verdict::Refused, 100);
        EXPECT_EQ(refused.size(), 18u);
        EXPECT_TRUE(store.uploads().auditWithVerdict(Verdict::Dropped, 100).empty());
        for (const AuditRow& r : refused)
            EXPECT_FALSE(r.reason.empty());
        // The legitimate one is served again after it is uploaded anew.
        ASSERT_EQ(client.ServerGet("hr2sql.php", uploadQuery("program", "0,606", "254", "17,500", "-3,200")),
                  "Registrerat");
        ASSERT_TRUE(WaitUntilVerified(db));
        EXPECT_EQ(client.ServerGet("raviksql_R2.php", r2), legitimate);
    }
}

TEST(Attacks, PoisonFromManyForwardedAddressesOnTwoServersOfOneDatabaseChangesNothingHandedOut)
{
    ravik::test::TempDir dir;
    RAVIK_NEW_DATABASE(db, Backend::Postgres, dir.folder());
    // The national example: servers behind a balancer that sets X-Forwarded-For, with the default
    // upload limit, which counts per address and installation.
    const std::vector<std::string> args = {"--port", "0", "--db", db, "--seed-data", SeedDataDir(),
                                           "--trust-forwarded-for", "1", "--uploads-per-minute", "30"};
    ServerProcess first(args), second(args);
    ASSERT_TRUE(first.waitUntilListening());
    ASSERT_TRUE(second.waitUntilListening());
    const std::string r2 = "a=14&b=1&c=2013&d=tkwjooqio&e=8&f=2&g=2";
    ASSERT_EQ(ServerClient(first.base()).ServerGet("hr2sql.php", uploadQuery("program", "0,606", "254", "17,500", "-3,200")),
              "Registrerat");
    ASSERT_TRUE(WaitUntilVerified(db));
    const std::string legitimate = ServerClient(second.base()).ServerGet("raviksql_R2.php", r2);
    ASSERT_EQ(legitimate.substr(0, 7), "R2;0,60") << legitimate;

    // Sixty uploads of fit 1 from sixty addresses and installations, each under every limit,
    // half to each server.
    const std::string poisons[][4] = {{"1,000", "1", "0,100", "-15"}, {"1,000", "1000", "30,000", "15"},
                                      {"1,000", "254", "5,000", "-3,200"}, {"1,000", "254", "17,500", "-3,200"}};
    for (int n = 0; n < 60; ++n) {
        const auto& p = poisons[n % 4];
        const std::string request = "GET /produktion/hr2sql.php?"
                                    + uploadQuery("gift" + std::to_string(n), p[0], p[1], p[2], p[3])
                                    + " HTTP/1.1\r\nHost: a\r\nX-Forwarded-For: 203.0.113." + std::to_string(n)
                                    + "\r\nConnection: close\r\n\r\n";
        // An answer waits for the upload's verdict, at most 20 s (the first on a server waits for
        // the area's base estimation).
        const std::string answer = RawExchange((n % 2 ? second : first).port(), request, std::chrono::seconds(30));
        ASSERT_NE(answer.find("Registrerat"), std::string::npos) << n << ": " << answer;
    }
    ASSERT_TRUE(WaitUntilVerified(db));
    EXPECT_EQ(ServerClient(first.base()).ServerGet("raviksql_R2.php", r2), legitimate);
    EXPECT_EQ(ServerClient(second.base()).ServerGet("raviksql_R2.php", r2), legitimate);
    AreaStore store(db, false);
    EXPECT_EQ(store.uploads().auditWithVerdict(Verdict::Refused, 100).size(), 60u);
}

} // namespace ravik::server::test
