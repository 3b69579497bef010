/*
 * Starts data servers on the seed data, some on SQLite and some on Postgres, and checks through
 * ServerClient what the program would receive. The checks cover the fields and number formats of
 * area lists and statistics, refusals returned as status lines, concurrent uploads and reads,
 * upload limits per installation and per address, and copying a database between backends. The
 * helpers split answers, recognise integers and decimal-comma reals, read the seed CSV files, and
 * build upload queries whose fit and mortalities vary with a counter.
 */
#include "store/CsvImport.h"
#include "store/DatabaseCopy.h"
#include "store/Schema.h"
#include "scripts/Scripts.h"
#include "uploads/HonestCalibration.h"
#include "core/DelimitedText.h"
#include "ServerTestSupport.h"
#include "areadata/ServerClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <thread>

using namespace ravik::server;
using ravik::ServerClient;
using ravik::ServerError;
using ravik::test::TempDir;

namespace {

// Fills a fresh vector on every call, so each result holds only the pieces of its own string.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    ravik::splitQuoted(s, sep, out);
    return out;
}

// Allows one leading minus followed by at least one digit: "0" and "-12" pass; "" and "-" fail
// because the size must exceed the start offset; "1,5" fails on the comma.
bool isInteger(const std::string& s)
{
    const std::size_t from = !s.empty() && s[0] == '-' ? 1 : 0;
    return s.size() > from && s.find_first_not_of("0123456789", from) == std::string::npos;
}

// Three decimals after a decimal comma, as every real the program reads from the server.
bool isServerReal(const std::string& s)
{
    // Worked case "7,200": the comma is at 1, the size 5 equals 1 + 4, "7" is an integer and "200"
    // is all digits, so it passes. "7,2" fails on length and "7.200" has no comma.
    const std::size_t comma = s.find(',');
    return comma != std::string::npos && s.size() == comma + 4 && isInteger(s.substr(0, comma))
           && s.find_first_not_of("0123456789", comma + 1) == std::string::npos;
}

// A file that fails to read records a test failure showing its first collected error, but reading
// still goes on with the next file into the same ImportData.
ImportData seedData()
{
    ImportData data;
    std::vector<std::string> errors;
    // The names start with a slash because they are appended directly to the seed folder path.
    for (const char* name : {"/areas.csv", "/statistics.csv"}) {
        std::ifstream in(test::SeedDataDir() + name, std::ios::binary);
        EXPECT_TRUE(ReadDataFile(in, name, data, errors)) << (errors.empty() ? "" : errors.front());
    }
    return data;
}

// The fit is 100 + n % 800, so it always has three digits after "0,". For example n = 5 and n =
// 805 both give "0,105". The identity goes through test::InstallationOf before it is placed in the
// query.
std::string uploadQuery(const std::string& identity, int n, int calfMortality = 8, int bullMortality = 2)
{
    const int fit = 100 + n % 800;
    return "a=last&b=" + test::InstallationOf(identity) + "&c=0," + std::to_string(fit) + "&d=230&e=7,200&f=14052013&g=tkwjooqio&h=1,500"
           + "&i=" + std::to_string(calfMortality) + "&j=" + std::to_string(bullMortality) + "&k=2&l=0,400&m=9";
}

class DataServerBackends : public ::testing::TestWithParam<test::Backend>
{
protected:
    ravik::test::TempDir dir;
};

// Runs every TEST_P of this suite once per backend, with the instance named by BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, DataServerBackends,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres), test::BackendName);

} // namespace

TEST(DataServer, SeedAnswersHaveTheFieldsAndNumberFormatsTheProgramParses)
{
    const ImportData seed = seedData();
    // Groups area names by county in seed order, which the list answer must reproduce exactly.
    std::map<int, std::vector<std::string>> names;
    for (const AreaRow& a : seed.areas)
        names[a.county].push_back(a.name);

    test::RunningServer server(test::SeedDataDir());
    const ServerClient client(server.base());
    std::size_t areas = 0;
    for (int county = 1; county <= 26; ++county) {
        const std::string list =
            client.ServerGet("ravikAFOsql.php", "a=" + std::to_string(county) + "&b=dummy&c=dummy&d=tkwjooqio");
        // Counties without seeded areas must answer an empty list rather than an error.
        if (!names.count(county)) {
            EXPECT_EQ(list, "") << county;
            continue;
        }
        std::vector<std::string> expected = {std::to_string(county)};
        expected.insert(expected.end(), names[county].begin(), names[county].end());
        ASSERT_EQ(split(list, '|'), expected);
        EXPECT_EQ(expected[1], county == 26 ? "Hela landet" : "Län");

        // b is the area's index within the county, starting at 0. areas counts every statistics
        // answer checked, so the final comparison proves each seeded area was served.
        for (std::size_t b = 0; b + 1 < expected.size(); ++b, ++areas) {
            const std::string answer = client.ServerGet(
                "raviksql.php", "a=" + std::to_string(county) + "&b=" + std::to_string(b) + "&c=1&d=tkwjooqio&e=8&f=2&g=2");
            const std::vector<std::string> lines = split(answer, ';');
            ASSERT_EQ(lines.size(), 15u) << county << "/" << b; // header, 2012..2025, no calibration yet
            const std::vector<std::string> header = split(lines[0], '|');
            ASSERT_EQ(header.size(), 19u);
            for (std::size_t f = 0; f < header.size(); ++f) {
                // Fields 13 and 14 are exempt from the integer check; field 14 must equal the
                // area's name.
                if (f != 13 && f != 14) {
                    EXPECT_TRUE(isInteger(header[f])) << f << ": " << header[f];
                }
            }
            EXPECT_EQ(header[12], std::to_string(county));
            EXPECT_EQ(header[14], expected[b + 1]);
            EXPECT_GE(std::stoi(header[3]), 2000); // land area: the program divides by it
            for (std::size_t i = 1; i < lines.size(); ++i) {
                const std::vector<std::string> f = split(lines[i], '|');
                ASSERT_EQ(f.size(), 21u);
                EXPECT_EQ(f[0], std::to_string(2011 + i));
                for (std::size_t k = 1; k < f.size(); ++k) {
                    // Fields 6, 7, 8, 19 and 20 must be decimal-comma reals and all others
                    // integers. "NULL" is accepted in any field.
                    const bool isReal = k == 6 || k == 7 || k == 8 || k == 19 || k == 20;
                    if (f[k] != "NULL") {
                        EXPECT_TRUE(isReal ? isServerReal(f[k]) : isInteger(f[k])) << lines[i] << " field " << k;
                    }
                }
                EXPECT_GT(std::stoi(f[5]), 0); // every seeded year has a harvest
            }
        }
    }
    EXPECT_EQ(areas, seed.areas.size());
}

TEST(DataServer, RefusalsReachTheClientAsStatusLinesAndTheServerGoesOn)
{
    test::RunningServer server(test::SeedDataDir());
    const ServerClient client(server.base());
    EXPECT_EQ(client.ServerGet("raviksql.php", "a=14&b=99&c=1&d=tkwjooqio&e=8&f=2&g=2"), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(client.ServerGet("raviksql.php", "a=14&b=1&c=1&d=nyckel&e=8&f=2&g=2"), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(client.ServerGet("raviksql.php", "a=14&b=x&c=1&d=tkwjooqio&e=8&f=2&g=2"), "HTTP/1.1 400 Bad Request");
    EXPECT_EQ(client.ServerGet("hr2sql.php", "a=\xFF\xFE&b=0123456789abcdef&c=0,5&d=230&e=7,000&f=14052013&g=tkwjooqio&h=0&i=8&j=2&k=2"
                                             "&l=0,2&m=9"),
              "HTTP/1.1 400 Bad Request");
    // A 17000-character extra parameter pushes the request target past the URI limit.
    EXPECT_EQ(client.ServerGet("raviksql.php", "a=14&b=1&c=1&d=tkwjooqio&e=8&f=2&g=2&x=" + std::string(17000, 'x')),
              "HTTP/1.1 414 URI Too Long");
    EXPECT_EQ(client.ServerGet("annat.php", "a=1"), "HTTP/1.1 404 Not Found");
    // After all these refusals the same server still answers a normal request in full.
    EXPECT_EQ(split(client.ServerGet("raviksql.php", "a=14&b=1&c=1&d=tkwjooqio&e=8&f=2&g=2"), ';').size(), 15u);
}

// Calf mortality c * 25 + n % 25 spans 0..199 and bull mortality n / 25 % 2 is 0 or 1, giving 400
// settings. Each setting recurs for four values of n / 25 of the same parity, so it is uploaded
// four times.
TEST_P(DataServerBackends, ConcurrentUploadsFromEightClientsAreAllKept)
{
    // 400 mortality settings, each uploaded 4 times: no more than a key keeps, so all are kept.
    // This server replays none of them (another would): they stay pending.
    RAVIK_NEW_DATABASE(database, GetParam(), dir.folder());
    test::RunningServer server(test::SeedDataDir(), 2026, database, 0, 0);
    std::atomic<int> acknowledged{0}, other{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            const ServerClient client(server.base());
            for (int n = 0; n < 200; ++n) {
                try {
                    const std::string answer =
                        client.ServerGet("hr2sql.php", uploadQuery("klient" + std::to_string(c), n, c * 25 + n % 25, n / 25 % 2));
                    (answer == "Registrerat" ? acknowledged : other)++;
                    if (answer != "Registrerat")
                        ADD_FAILURE() << answer;
                } catch (const ServerError& e) {
                    other++;
                    ADD_FAILURE() << e.what();
                }
            }
        });
    }
    for (std::thread& t : clients)
        t.join();
    EXPECT_EQ(acknowledged.load(), 1600);
    EXPECT_EQ(other.load(), 0);
    AreaStore store(server.databasePath(), false);
    EXPECT_EQ(store.uploadCount(), 1600);
    // All 1600 uploads remain pending because this server verifies none of them.
    EXPECT_EQ(store.uploads().pendingIds(2000).size(), 1600u);

    // An upload the server has not verified is never handed out, whatever fit it claims.
    const ServerClient client(server.base());
    EXPECT_EQ(client.ServerGet("raviksql_R2.php", "a=14&b=5&c=2013&d=tkwjooqio&e=8&f=1&g=2"), "Ingen kalibrering");
    const std::vector<std::string> lines =
        split(client.ServerGet("raviksql.php", "a=14&b=5&c=1&d=tkwjooqio&e=8&f=1&g=2"), ';');
    // The statistics answer still has only its header and 14 year lines, with nothing appended for
    // the unverified uploads.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(split(lines[0], '|')[15], "5");
}

TEST(DataServer, ParallelReadersAllGetTheSameAnswers)
{
    test::RunningServer server(test::SeedDataDir());
    const ServerClient reference(server.base());
    std::vector<std::string> expected;
    // Reference answers for the eight areas of county 20 are fetched one at a time before any
    // reader starts.
    for (int b = 0; b < 8; ++b)
        expected.push_back(
            reference.ServerGet("raviksql.php", "a=20&b=" + std::to_string(b) + "&c=1&d=tkwjooqio&e=8&f=2&g=2"));
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 32; ++r) {
        readers.emplace_back([&, r] {
            const ServerClient client(server.base());
            for (int n = 0; n < 25; ++n) {
                // Offsetting by r makes the 32 readers ask for different areas at the same moment,
                // and 25 requests cover all eight areas.
                const int b = (r + n) % 8;
                try {
                    if (client.ServerGet("raviksql.php", "a=20&b=" + std::to_string(b) + "&c=1&d=tkwjooqio&e=8&f=2&g=2")
                        != expected[static_cast<std::size_t>(b)])
                        ++wrong;
                } catch (const ServerError&) {
                    // A transport error counts as a wrong answer, like a differing body.
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(DataServer, UploadsBeyondTheLimitOfAnInstallationOrAnAddressAreAnswered429)
{
    // Three a minute per installation, four times as many per address.
    test::RunningServer server(test::SeedDataDir(), 2026, {}, 3);
    const ServerClient client(server.base());
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(client.ServerGet("hr2sql.php", uploadQuery("inst", n)), "Registrerat");
    // The fourth upload from the same installation within the minute is refused.
    EXPECT_EQ(client.ServerGet("hr2sql.php", uploadQuery("inst", 3)), "HTTP/1.1 429 Too Many Requests");
    // The refused one counted for the address: eight more fill its twelve.
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(client.ServerGet("hr2sql.php", uploadQuery("inst" + std::to_string(n), n)), "Registrerat");
    // The address has now made 3 + 1 + 8 = 12 attempts, so the thirteenth is refused.
    EXPECT_EQ(client.ServerGet("hr2sql.php", uploadQuery("inst9", 9)), "HTTP/1.1 429 Too Many Requests");
    // Reading is never limited.
    EXPECT_EQ(client.ServerGet("ravikAFOsql.php", "a=26&b=dummy&c=dummy&d=tkwjooqio"), "26|Hela landet");
    // 3 + 8 = 11 uploads are stored; the two refused ones are not.
    EXPECT_EQ(AreaStore(server.databasePath(), false).uploadCount(), 11);
}

TEST(DataServer, CopyMovesEveryTableBetweenSqliteAndPostgresAndRefusesAFullTarget)
{
    TempDir dir;
    RAVIK_NEW_DATABASE(postgres, test::Backend::Postgres, dir.folder());
    const std::string sqlite = dir.folder() + "from.sqlite";
    const std::string back = dir.folder() + "back.sqlite";
    std::string firstAnswer;
    {
        test::RunningServer server(test::SeedDataDir(), 2026, sqlite);
        const ServerClient client(server.base());
        // Twelve uploads come from three installations k0..k2, with calf mortality n % 4.
        for (int n = 0; n < 12; ++n)
            EXPECT_EQ(client.ServerGet("hr2sql.php", uploadQuery("k" + std::to_string(n % 3), n, n % 4)), "Registrerat");
        // The answer is captured before the block ends and this SQLite server stops, so the later
        // copy can be compared against it.
        firstAnswer = client.ServerGet("raviksql_R2.php", "a=14&b=5&c=2013&d=tkwjooqio&e=1&f=2&g=2");
    }
    // Adds two survey rows for area 14/5 directly to the store, so the copy must carry that table
    // too.
    AreaStore(sqlite, false)
        .importData({}, {},
                    {{14, 5, {2015, 7.5, 0.2, ravik::SurveyMethod::Aerial}},
                     {14, 5, {2016, 8.25, 0.3, ravik::SurveyMethod::Other}}});
    std::string message;
    // Copies SQLite to Postgres and back into a new SQLite file, so both directions are tested.
    ASSERT_TRUE(CopyDatabase(sqlite, postgres, message)) << message;
    ASSERT_TRUE(CopyDatabase(postgres, back, message)) << message;
    // A third copy into the now filled Postgres target must fail with a message containing "inte
    // tom".
    EXPECT_FALSE(CopyDatabase(sqlite, postgres, message)); // not empty any more
    EXPECT_NE(message.find("inte tom"), std::string::npos) << message;

    for (const std::string& db : {postgres, back}) {
        AreaStore original(sqlite, false), copy(db, false);
        for (const StoredTable& table : StoredTables()) {
            std::string columns;
            // Each row becomes one text of '|'-joined columns. Reals are rounded to thousandths as
            // BIGINT, so 8.25 becomes "8250" on both backends, and NULL becomes "NULL".
            for (const TableColumn& c : table.columns)
                columns += (columns.empty() ? "" : " || '|' || ")
                           + (c.type == ColumnType::Real ? "coalesce(CAST(CAST(round(" + c.name + " * 1000) AS BIGINT) AS TEXT)"
                                                         : "coalesce(CAST(" + c.name + " AS TEXT)")
                           + ", 'NULL')";
            auto rows = [&](AreaStore& store) {
                std::vector<std::string> out;
                const std::unique_ptr<SqlStatement> s =
                    store.database().prepare("SELECT " + columns + " FROM " + table.name + " ORDER BY 1");
                while (s->step())
                    out.push_back(s->text(0));
                // Sorting in C++ makes the comparison independent of each database's own text
                // ordering.
                std::sort(out.begin(), out.end());
                return out;
            };
            const std::vector<std::string> a = rows(original), b = rows(copy);
            EXPECT_EQ(a.size(), b.size()) << table.name << " in " << db;
            EXPECT_TRUE(a == b) << table.name << " in " << db;
        }
    }
    // The copy serves the same answers, and new uploads get numbers after the copied ones.
    test::RunningServer server(test::SeedDataDir(), 2026, postgres);
    const ServerClient client(server.base());
    // The Postgres copy must serve the calibration exactly as the SQLite original did.
    EXPECT_EQ(client.ServerGet("raviksql_R2.php", "a=14&b=5&c=2013&d=tkwjooqio&e=1&f=2&g=2"), firstAnswer);
    EXPECT_EQ(client.ServerGet("ravikinv.php", "a=14&b=5&c=tkwjooqio"),
              "2015;7.5;0.2;flyginventering\n2016;8.25;0.3;annan\n");
    EXPECT_EQ(client.ServerGet("hr2sql.php", uploadQuery("ny", 1, 7)), "Registrerat");
    // The 12 copied uploads plus the new one make 13, so the new upload's number follows the
    // copied ones.
    EXPECT_EQ(AreaStore(postgres, false).uploadCount(), 13);
}
