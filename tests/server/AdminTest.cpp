#include "ServerTestSupport.h"

#include "areadata/ServerClient.h"

#include "store/UtcTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ravik::server::test {

namespace {

class AdminBackends : public ::testing::TestWithParam<Backend>
{
protected:
    ravik::test::TempDir dir;
};

std::string uploadQuery(const std::string& identity, const std::string& fit, const std::string& density)
{
    return "a=tjm&b=" + identity + "&c=" + fit + "&d=254&e=" + density
           + "&f=14012013&g=tkwjooqio&h=-3,200&i=8&j=2&k=2&l=1,780&m=11";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, AdminBackends, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

TEST_P(AdminBackends, AnOfficialPinsRevokesAndBansAndEveryUploadIsOnRecord)
{
    RAVIK_NEW_DATABASE(db, GetParam(), dir.folder());
    RunningServer server(SeedDataDir(), 2026, db);
    const ServerClient client(server.base());
    const std::string r2 = "a=14&b=1&c=2013&d=tkwjooqio&e=8&f=2&g=2";
    ASSERT_EQ(client.ServerGet("hr2sql.php", uploadQuery("aaaaaaaaaaaaaaaa", "0,606", "17,500")), "Registrerat"); // id 1
    ASSERT_EQ(client.ServerGet("hr2sql.php", uploadQuery("bbbbbbbbbbbbbbbb", "0,500", "17,000")), "Registrerat"); // id 2
    ASSERT_EQ(client.ServerGet("hr2sql.php", uploadQuery("cccccccccccccccc", "1,000", "3,000")), "Registrerat");  // id 3
    // Each answer came after the upload's verdict: nothing is pending any more.
    AreaStore store(db, false);
    EXPECT_TRUE(store.uploads().pendingIds(10).empty());
    const std::vector<AuditRow> rows = store.uploads().auditOfArea(14, 1, 10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].verdict, "refused");
    EXPECT_EQ(rows[0].clientAddress, "127.0.0.1");
    EXPECT_EQ(rows[1].verdict, "verified");
    ASSERT_TRUE(rows[2].serverFit);
    const std::string best = client.ServerGet("raviksql_R2.php", r2);

    // Pinning the other one serves it whatever is better; revoking it serves the best again.
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "pin", "14/1", "2013", "2"}), 0);
    EXPECT_NE(client.ServerGet("raviksql_R2.php", r2).find(";17,000;"), std::string::npos);
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "pin", "14/1", "2014", "2"}), 1); // another start year
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "unpin", "14/1", "2013"}), 0);
    EXPECT_EQ(client.ServerGet("raviksql_R2.php", r2), best);
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "unpin", "14/1", "2013"}), 1); // none pinned
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "pin", "14/1", "2013", "2"}), 0);
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "revoke", "2"}), 0);
    EXPECT_EQ(client.ServerGet("raviksql_R2.php", r2), best);
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "list", "refused"}), 0);
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "list", "nonsense"}), 2);

    // A ban revokes what the installation sent and refuses what it sends next, on record.
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "ban", "aaaaaaaaaaaaaaaa"}), 0);
    EXPECT_EQ(client.ServerGet("raviksql_R2.php", r2), "Ingen kalibrering");
    EXPECT_EQ(client.ServerGet("hr2sql.php", uploadQuery("aaaaaaaaaaaaaaaa", "0,606", "17,500")), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(store.uploads().auditWithVerdict(Verdict::Banned, 10).size(), 1u);
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "ban", "127.0.0.1"}), 0);
    EXPECT_EQ(client.ServerGet("hr2sql.php", uploadQuery("dddddddddddddddd", "0,606", "17,500")), "HTTP/1.1 403 Forbidden");

    // Retention: the records of settled uploads whose calibration is gone go (the refused one,
    // the two banned); those of kept calibrations stay.
    EXPECT_EQ(store.uploads().forgetAuditBefore(UtcSecondsAgo(-60)), 3);
    EXPECT_EQ(store.uploads().auditRecent(10).size(), 2u);
}

TEST(Admin, HelpAndUnknownCommandsTouchNoDatabase)
{
    ravik::test::TempDir dir;
    const std::string db = dir.folder() + "none.sqlite";
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "--help"}), 0);
    EXPECT_EQ(RunServerCommand({"admin", "--db", db, "frobnicate"}), 2);
    EXPECT_EQ(RunServerCommand({"admin", "--db", db}), 2);
    EXPECT_FALSE(std::filesystem::exists(db));
    // Without --db the default's folder is not even made.
    const std::string home = dir.folder() + "home";
    EXPECT_EQ(setenv("XDG_DATA_HOME", home.c_str(), 1), 0);
    EXPECT_EQ(RunServerCommand({"admin", "--help"}), 0);
    unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(std::filesystem::exists(home));
}

} // namespace ravik::server::test
