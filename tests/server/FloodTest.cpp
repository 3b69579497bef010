// Attacks on what is served and on who may upload, tried from outside on both back ends (label
// server-attack): a copy of the served calibration with another spread, a flood of uploads from
// many forwarded addresses while a legitimate one is sent, and bans passed by another form of
// the same address or identity.
#include "ServerTestSupport.h"

#include "areadata/ServerClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace ravik::server::test {

namespace {

constexpr const char* R2Of14_1 = "a=14&b=1&c=2013&d=tkwjooqio&e=8&f=2&g=2";

// The calibration `ravik-cli estimate --area 14/1` uploads, with another spread or values.
std::string upload14_1(const std::string& installation, const std::string& spread = "1,780",
                       const std::string& fit = "0,606", const std::string& density = "17,500",
                       const std::string& capacity = "254")
{
    return "a=program&b=" + installation + "&c=" + fit + "&d=" + capacity + "&e=" + density
           + "&f=14012013&g=tkwjooqio&h=-3,200&i=8&j=2&k=2&l=" + spread + "&m=11";
}

std::string forwardedUpload(const std::string& query, const std::string& address)
{
    return "GET /produktion/hr2sql.php?" + query + " HTTP/1.1\r\nHost: a\r\nX-Forwarded-For: " + address
           + "\r\nConnection: close\r\n\r\n";
}

std::string statusOf(const std::string& answer)
{
    return answer.substr(0, answer.find("\r\n"));
}

} // namespace

TEST(Attacks, ACopyOfTheServedCalibrationWithAnotherSpreadIsNeverServed)
{
    for (const Backend backend : {Backend::Sqlite, Backend::Postgres}) {
        ravik::test::TempDir dir;
        RAVIK_NEW_DATABASE(db, backend, dir.folder());
        RunningServer server(SeedDataDir(), 2026, db);
        const ServerClient client(server.base());
        ASSERT_EQ(client.ServerGet("hr2sql.php", upload14_1(InstallationOf("program"))), "Registrerat");
        ASSERT_TRUE(WaitUntilVerified(db));
        const std::string legitimate = client.ServerGet("raviksql_R2.php", R2Of14_1);
        ASSERT_EQ(legitimate, "R2;0,606;17,500;254;-3,200;1,780");
        // The same calibration with an absurd, a wide and the narrowest spread: each replays to the
        // same fit, and the earlier one keeps the place; the absurd spread is not even kept.
        for (const char* spread : {"999999,000", "30,000", "0,200"})
            ASSERT_EQ(client.ServerGet("hr2sql.php", upload14_1(InstallationOf(spread), spread)), "Registrerat");
        ASSERT_TRUE(WaitUntilVerified(db));
        EXPECT_EQ(client.ServerGet("raviksql_R2.php", R2Of14_1), legitimate);
        // Alone, the copy would be served with the spread the server's replay allows.
        EXPECT_EQ(RunServerCommand({"admin", "--db", db, "revoke", "1"}), 0);
        const std::string copy = client.ServerGet("raviksql_R2.php", R2Of14_1);
        EXPECT_EQ(copy.rfind("R2;0,606;17,500;254;-3,200;", 0), 0u) << copy;
        EXPECT_EQ(copy.find("999999"), std::string::npos) << copy;
        AreaStore store(db, false);
        bool noted = false;
        for (const AuditRow& r : store.uploads().auditOfArea(14, 1, 10))
            noted = noted || r.reason.find("spridningen 999999") != std::string::npos;
        EXPECT_TRUE(noted) << "the record says the spread was not the replay's";
    }
}

TEST(Attacks, UnderAFloodFromManyAddressesEveryAcknowledgedUploadIsVerifiedAndTheLegitimateOneServed)
{
    for (const Backend backend : {Backend::Sqlite, Backend::Postgres}) {
        ravik::test::TempDir dir;
        RAVIK_NEW_DATABASE(db, backend, dir.folder());
        // A national server behind a balancer, with the default limits.
        ServerProcess server({"--port", "0", "--db", db, "--seed-data", SeedDataDir(), "--trust-forwarded-for", "1"});
        ASSERT_TRUE(server.waitUntilListening());
        // Uploads of the same key from a thousand addresses (four /24 networks) and as many
        // installations, as fast as 16 connections send them, for 6 s: fit 1 claimed for start
        // densities below the area's, so that each costs a replay and is refused.
        std::atomic<bool> flooding{true};
        std::atomic<int> sent{0}, acknowledged{0};
        std::vector<std::thread> flood;
        for (int t = 0; t < 16; ++t)
            flood.emplace_back([&, t] {
                for (int n = t; flooding; n += 16) {
                    const std::string address = "10.0." + std::to_string(n % 1000 / 250) + "." + std::to_string(n % 250);
                    const std::string density = std::to_string(3 + n % 6) + "," + std::to_string(100 + n % 900);
                    const std::string query =
                        upload14_1(InstallationOf("flood" + std::to_string(n)), "1,000", "1,000", density, "254");
                    const std::string answer =
                        RawExchange(server.port(), forwardedUpload(query, address), std::chrono::seconds(25));
                    ++sent;
                    acknowledged += answer.find("Registrerat") != std::string::npos;
                }
            });
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto before = std::chrono::steady_clock::now();
        const std::string answer =
            RawExchange(server.port(), forwardedUpload(upload14_1(InstallationOf("program")), "192.0.2.44"),
                        std::chrono::seconds(25));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        EXPECT_NE(answer.find("Registrerat"), std::string::npos) << statusOf(answer);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        flooding = false;
        for (std::thread& t : flood)
            t.join();
        std::printf("%s: %d flood uploads sent, %d acknowledged; the legitimate one answered in %.1f s\n",
                    backend == Backend::Sqlite ? "SQLite" : "PostgreSQL", sent.load(), acknowledged.load(), took);
        // Within 60 s of the flood's end nothing is pending, nothing was pushed out unreplayed,
        // and the legitimate calibration is served.
        ASSERT_TRUE(WaitUntilVerified(db, std::chrono::seconds(60)));
        AreaStore store(db, false);
        EXPECT_TRUE(store.uploads().auditWithVerdict(Verdict::Dropped, 10).empty());
        EXPECT_EQ(ServerClient(server.base()).ServerGet("raviksql_R2.php", R2Of14_1), "R2;0,606;17,500;254;-3,200;1,780");
    }
}

TEST(Attacks, ABanCannotBePassedByCaseLengthPortOrFormOfTheAddress)
{
    for (const Backend backend : {Backend::Sqlite, Backend::Postgres}) {
        ravik::test::TempDir dir;
        RAVIK_NEW_DATABASE(db, backend, dir.folder());
        ServerProcess server({"--port", "0", "--db", db, "--seed-data", SeedDataDir(), "--trust-forwarded-for", "1",
                              "--uploads-per-minute", "0"});
        ASSERT_TRUE(server.waitUntilListening());
        const std::string banned = InstallationOf("banned");
        std::string upper = banned;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // An official may name them in any form; they are kept in one.
        for (const std::string& ban : {upper, std::string("10.0.0.77:5"), std::string("10.9.0.0/16"),
                                       std::string("2001:DB8:0:0::/64")})
            EXPECT_EQ(RunServerCommand({"admin", "--db", db, "ban", ban}), 0) << ban;
        EXPECT_EQ(RunServerCommand({"admin", "--db", db, "ban", "evil"}), 2);
        // A manual upload (fit 0) is answered at once.
        const auto manual = [&](const std::string& installation, const std::string& address) {
            const std::string query = "a=x&b=" + installation
                                      + "&c=0,000&d=230&e=0&f=14052013&g=tkwjooqio&h=0&i=8&j=2&k=2&l=0,400&m=9";
            return statusOf(RawExchange(server.port(), forwardedUpload(query, address)));
        };
        const std::string fine = InstallationOf("fine");
        const struct
        {
            std::string installation, address, status;
        } cases[] = {
            {banned, "192.0.2.1", "HTTP/1.1 403 Forbidden"},
            {upper, "192.0.2.1", "HTTP/1.1 400 Bad Request"},
            {banned + "0", "192.0.2.1", "HTTP/1.1 400 Bad Request"},
            {fine, "10.0.0.77", "HTTP/1.1 403 Forbidden"},
            {fine, "10.0.0.77:5", "HTTP/1.1 403 Forbidden"},
            {fine, "::ffff:10.0.0.77", "HTTP/1.1 403 Forbidden"},
            {fine, "[::ffff:10.0.0.77]:80", "HTTP/1.1 403 Forbidden"},
            {fine, "1.2.3.4, 10.0.0.77", "HTTP/1.1 403 Forbidden"},
            {fine, "10.9.200.1", "HTTP/1.1 403 Forbidden"},
            {fine, "2001:db8::5", "HTTP/1.1 403 Forbidden"},
            {fine, "[2001:0DB8:0000::abcd]:443", "HTTP/1.1 403 Forbidden"},
            {fine, "evil", "HTTP/1.1 400 Bad Request"},
            {fine, "10.0.0.77, evil", "HTTP/1.1 400 Bad Request"},
            {fine, "10.0.0.78", "HTTP/1.1 200 OK"},
            {fine, "2001:db8:0:1::5", "HTTP/1.1 200 OK"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(manual(c.installation, c.address), c.status) << c.installation << " from " << c.address;
        // Lifted in the form given or another; the list shows what stands.
        EXPECT_EQ(RunServerCommand({"admin", "--db", db, "unban", "10.0.0.77"}), 0);
        EXPECT_EQ(RunServerCommand({"admin", "--db", db, "unban", "10.0.0.77"}), 1);
        EXPECT_EQ(manual(fine, "10.0.0.77"), "HTTP/1.1 200 OK");
        EXPECT_EQ(RunServerCommand({"admin", "--db", db, "unban", "10.9.1.1/16"}), 0);
        EXPECT_EQ(manual(fine, "10.9.200.1"), "HTTP/1.1 200 OK");
        EXPECT_EQ(RunServerCommand({"admin", "--db", db, "bans"}), 0);
        AreaStore store(db, false);
        std::vector<std::string> standing;
        for (const BanRow& r : store.uploads().bans())
            standing.push_back(std::string(BanKindName(r.ban.kind)) + " " + r.ban.value);
        std::sort(standing.begin(), standing.end());
        EXPECT_EQ(standing, (std::vector<std::string>{"installation " + banned, "network 2001:db8::/64"}));
    }
}

} // namespace ravik::server::test
