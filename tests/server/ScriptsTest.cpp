#include "store/CsvImport.h"
#include "scripts/Scripts.h"
#include "uploads/RateLimiter.h"
#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using namespace ravik::server;
using ravik::test::TempDir;

namespace {

std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string field;
    for (char c : s) {
        if (c == sep) {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    out.push_back(field);
    return out;
}

QueryParams parse(const std::string& query)
{
    QueryParams params;
    for (const std::string& pair : split(query, '&')) {
        const std::size_t eq = pair.find('=');
        params.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
    }
    return params;
}

/// A database of each back end holding the small data set, and answers from it.
class Scripts : public ::testing::TestWithParam<test::Backend>
{
protected:
    void SetUp() override
    {
        RAVIK_NEW_DATABASE(location, GetParam(), dir.folder());
        store = std::make_unique<AreaStore>(location, true);
        ImportData data;
        std::vector<std::string> errors;
        std::istringstream areas(test::SmallAreasCsv), stats(test::SmallStatisticsCsv);
        EXPECT_TRUE(ReadDataFile(areas, "areas.csv", data, errors));
        EXPECT_TRUE(ReadDataFile(stats, "statistics.csv", data, errors));
        store->importData(data.areas, data.years);
    }

    ScriptContext context(int year = 2026) { return ScriptContext{*store, year, &lock, gate.get(), "192.0.2.1"}; }
    ScriptReply ask(const std::string& script, const std::string& query, int year = 2026)
    {
        return AnswerScript(script, parse(query), context(year));
    }
    std::string ok(const std::string& script, const std::string& query, int year = 2026)
    {
        const ScriptReply r = ask(script, query, year);
        EXPECT_EQ(r.status, 200) << script << "?" << query << " -> " << r.body;
        return r.body;
    }

    // Settles every pending upload as the server's replay does when its fit is the claimed one.
    void verifyAsClaimed()
    {
        for (std::int64_t id : store->uploads().pendingIds(1000))
            if (const std::optional<PendingUpload> p = store->uploads().pending(id))
                store->uploads().settle(*p, Settlement{true, p->values.fit, p->values.densitySpread, "", std::nullopt, ""});
    }

    static std::string upload(const std::string& fit, const std::string& density, const std::string& f = "14052013",
                              const std::string& mortality = "i=8&j=2&k=2", const std::string& ident = "a=inst1&b=0123456789abcdef")
    {
        return ident + "&c=" + fit + "&d=230&e=" + density + "&f=" + f + "&g=tkwjooqio&h=1,500&" + mortality
               + "&l=0,400&m=9";
    }

    TempDir dir;
    std::unique_ptr<AreaStore> store;
    std::unique_ptr<UploadGate> gate;
    std::mutex lock;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, Scripts, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         test::BackendName);

TEST_P(Scripts, AreaNamesListTheWholeCountyFirstAndAnswerEmptyForACountyWithoutAreas)
{
    EXPECT_EQ(ok("ravikAFOsql.php", "a=14&b=dummy&c=dummy&d=tkwjooqio"), "14|Län|Kullingsberg|Tiveden väst");
    EXPECT_EQ(ok("ravikAFOsql.php", "a=26&b=dummy&c=dummy&d=tkwjooqio"), "26|Hela landet");
    for (const char* county : {"2", "9", "11", "15", "16", "25"})
        EXPECT_EQ(ok("ravikAFOsql.php", std::string("a=") + county + "&b=dummy&c=dummy&d=tkwjooqio"), "") << county;
}

TEST_P(Scripts, AreaStatisticsHaveAHeaderAndOneLineOfTwentyOneFieldsPerYear)
{
    const std::vector<std::string> lines = split(ok("raviksql.php", "a=14&b=1&c=1&d=tkwjooqio&e=8&f=2&g=2"), ';');
    ASSERT_EQ(lines.size(), 5u); // header, 2012..2015
    EXPECT_EQ(lines[0], "100000|90000|2012|120000|2015|4|15000|3000|5000|11500|99000|23|14|Västra Götaland|"
                        "Kullingsberg|5|-125|1667|0");
    EXPECT_EQ(lines[1], "2012|120|100|90|85|395|0,350|0,520|0,410|12000|98000|190|160|64|60|3|4|2|10|1,500|0,000");
    // Missing values are NULL, and a year without figures keeps its place.
    EXPECT_EQ(lines[2], "2013|110|95|80|75|360|NULL|NULL|NULL|-1|98500|NULL|NULL|NULL|NULL|3|4|2|1|1,500|0,000");
    EXPECT_EQ(lines[3], "2014|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|"
                        "NULL|NULL");
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(split(lines[i], '|').size(), 21u);
    EXPECT_EQ(split(lines[0], '|').size(), 19u);

    // Only complete years: in 2015 the answer ends with 2014 (the last stored year before it is 2013).
    EXPECT_EQ(split(ok("raviksql.php", "a=14&b=1&c=1&d=tkwjooqio&e=8&f=2&g=2", 2015), ';').size(), 3u);
    // An area without any year has nothing to import.
    EXPECT_EQ(ask("raviksql.php", "a=14&b=2&c=1&d=tkwjooqio&e=8&f=2&g=2").status, 404);
    EXPECT_EQ(ask("raviksql.php", "a=14&b=3&c=1&d=tkwjooqio&e=8&f=2&g=2").status, 404);
}

TEST_P(Scripts, TheBestUploadIsHandedOutForItsAreaStartYearAndMortalitySettings)
{
    const std::string r2 = "a=14&b=5&c=2013&d=tkwjooqio&e=8&f=2&g=2";
    const std::string stats = "a=14&b=1&c=1&d=tkwjooqio&e=8&f=2&g=2";
    EXPECT_EQ(ok("raviksql_R2.php", r2), "Ingen kalibrering");
    EXPECT_EQ(split(ok("raviksql.php", stats), ';').size(), 5u);

    EXPECT_EQ(ok("hr2sql.php", upload("0,500", "6,000")), "Registrerat");
    EXPECT_EQ(ok("hr2sql.php", upload("0,812", "7,200")), "Registrerat");
    EXPECT_EQ(ok("hr2sql.php", upload("0,700", "8,000", "14052013", "i=8&j=2&k=2", "a=inst2&b=fedcba9876543210")), "Registrerat");
    // A fit of 0 (the manual upload) is kept but never handed out.
    EXPECT_EQ(ok("hr2sql.php", upload("0,000", "0")), "Registrerat");
    // Other mortality settings, another start year: stored apart.
    EXPECT_EQ(ok("hr2sql.php", upload("0,950", "5,000", "14052013", "i=6&j=2&k=2")), "Registrerat");
    EXPECT_EQ(ok("hr2sql.php", upload("0,990", "5,000", "14052014")), "Registrerat");
    EXPECT_EQ(store->uploadCount(), 6);
    // Nothing is handed out before the server's replay has verified it.
    EXPECT_EQ(ok("raviksql_R2.php", r2), "Ingen kalibrering");
    verifyAsClaimed();

    EXPECT_EQ(ok("raviksql_R2.php", r2), "R2;0,812;7,200;230;1,500;0,400");
    EXPECT_EQ(ok("raviksql_R2.php", "a=14&b=5&c=2013&d=tkwjooqio&e=6&f=2&g=2"), "R2;0,950;5,000;230;1,500;0,400");
    EXPECT_EQ(ok("raviksql_R2.php", "a=14&b=5&c=2013&d=tkwjooqio&e=8&f=3&g=2"), "Ingen kalibrering");
    // The area answer carries the calibration of its first start year (2013) as its last line.
    const std::vector<std::string> lines = split(ok("raviksql.php", stats), ';');
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.back(), "R2|0,812|7,200|230|1,500");
}

TEST_P(Scripts, BadRequestsAreRefusedWithAOneLineReason)
{
    const std::string key = "d=tkwjooqio";
    const struct
    {
        const char* script;
        std::string query;
        int status;
    } cases[] = {
        {"ravikAFOsql.php", "a=14&b=dummy&c=dummy", 400},                  // no key
        {"ravikAFOsql.php", "a=14&d=tkwjooqiO", 403},                      // wrong key
        {"ravikAFOsql.php", "a=14&d=", 403},
        {"ravikAFOsql.php", key, 400},                                      // no county
        {"ravikAFOsql.php", "a=&" + key, 400},
        {"ravikAFOsql.php", "a=fjorton&" + key, 400},
        {"ravikAFOsql.php", "a=0&" + key, 400},
        {"ravikAFOsql.php", "a=27&" + key, 400},
        {"ravikAFOsql.php", "a=14,0&" + key, 400},
        {"ravikAFOsql.php", "a= 14&" + key, 400},
        {"ravikAFOsql.php", "a=99999999999999999999&" + key, 400},
        {"ravikAFOsql.php", "a=14&a=15&" + key, 400},                      // twice
        {"raviksql.php", "a=14&b=1&c=1&" + key + "&e=8&f=2", 400},         // no g
        {"raviksql.php", "a=14&b=-1&c=1&" + key + "&e=8&f=2&g=2", 400},
        {"raviksql.php", "a=14&b=1&c=2&" + key + "&e=8&f=2&g=2", 400},
        {"raviksql.php", "a=14&b=1&c=1&" + key + "&e=201&f=2&g=2", 400},
        {"raviksql.php", "a=14&b=1&c=1&" + key + "&e=8&f=11&g=2", 400},
        {"raviksql.php", "a=14&b=1&c=1&" + key + "&e=8&f=2&g=7", 400},
        {"raviksql.php", "a=14&b=1&c=1&" + key + "&e=8&f=2&g=2.0", 400},
        {"raviksql.php", "a=14&b=9&c=1&" + key + "&e=8&f=2&g=2", 404},    // no such position
        {"raviksql_R2.php", "a=14&b=5&c=2011&" + key + "&e=8&f=2&g=2", 400},
        {"raviksql_R2.php", "a=14&b=5&c=2027&" + key + "&e=8&f=2&g=2", 400},
        {"raviksql_R2.php", "a=14&b=100&c=2013&" + key + "&e=8&f=2&g=2", 400},
        {"raviksql_R2.php", "a=14&b=6&c=2013&" + key + "&e=8&f=2&g=2", 404},
        {"hr2sql.php", upload("1,001", "7,200"), 400},                     // fit above 1
        {"hr2sql.php", upload("-0,100", "7,200"), 400},
        {"hr2sql.php", upload("0.812", "7,200"), 400},                     // decimal point
        {"hr2sql.php", upload("NaN", "7,200"), 400},
        {"hr2sql.php", upload("0,812", "50,001"), 400},                    // density
        {"hr2sql.php", upload("0,812", "-1,000"), 400},
        {"hr2sql.php", upload("0,812", "0"), 400},                         // a fit without a density
        {"hr2sql.php", upload("0,812", "7,200", "1405201"), 400},          // short code
        {"hr2sql.php", upload("0,812", "7,200", "27052013"), 400},         // county
        {"hr2sql.php", upload("0,812", "7,200", "14052011"), 400},         // start year
        {"hr2sql.php", upload("0,812", "7,200", "14992013"), 404},         // area
        {"hr2sql.php", upload("0,812", "7,200", "14052013", "i=8&j=2&k=9"), 400},
        {"hr2sql.php", upload("0,812", "7,200", "14052013", "i=8&j=2&k=2", "a=tiotecken!&b=0123456789abcdef"), 400},
        {"hr2sql.php", upload("0,812", "7,200", "14052013", "i=8&j=2&k=2", "a=x&b=arton-tecken-långa"), 400},
        // The installation's identity: exactly 16 lower-case hex digits, so a ban cannot be
        // passed by case or length.
        {"hr2sql.php", upload("0,812", "7,200", "14052013", "i=8&j=2&k=2", "a=x&b=0123456789ABCDEF"), 400},
        {"hr2sql.php", upload("0,812", "7,200", "14052013", "i=8&j=2&k=2", "a=x&b=0123456789abcdef0"), 400},
        {"hr2sql.php", upload("0,812", "7,200", "14052013", "i=8&j=2&k=2", "a=x&b=0123456789abcde"), 400},
        {"hr2sql.php", upload("0,812", "7,200", "14052013", "i=8&j=2&k=2", "a=x&b=0123456789abcdeg"), 400},
        {"hr2sql.php", upload("0,812", "7,200", "14052013", "i=8&j=2&k=2", "a=x&b=%200123456789abcde"), 400},
        {"hr2sql.php", upload("0,812", "7,200", "14052013", "i=8&j=2&k=2", "a=x\ny&b=z"), 400},
        {"hr2sql.php", upload("0,812", "7,200", "14052013", "i=8&j=2&k=2", "b=z"), 400},
        {"hr2sql.php", "a=x&b=0123456789abcdef&c=0,5&d=1001&e=7,000&f=14052013&g=tkwjooqio&h=0&i=8&j=2&k=2&l=0,2&m=9", 400},
        {"hr2sql.php", "a=x&b=0123456789abcdef&c=0,5&d=230&e=7,000&f=14052013&g=tkwjooqio&h=100,5&i=8&j=2&k=2&l=0,2&m=9", 400},
        {"hr2sql.php", "a=x&b=0123456789abcdef&c=0,5&d=230&e=7,000&f=14052013&g=tkwjooqio&h=0&i=8&j=2&k=2&l=0,2&m=201", 400},
        {"hr2sql.php", "a=x&b=0123456789abcdef&c=0,5&d=230&e=7,000&f=14052013&g=tkwjooqiox&h=0&i=8&j=2&k=2&l=0,2&m=9", 403},
        {"nosuch.php", key, 404},
        {"", key, 404},
    };
    for (const auto& c : cases) {
        const ScriptReply r = ask(c.script, c.query);
        EXPECT_EQ(r.status, c.status) << c.script << "?" << c.query << " -> " << r.body;
        ASSERT_FALSE(r.body.empty()) << c.script << "?" << c.query;
        EXPECT_EQ(r.body.find('\n'), r.body.size() - 1) << r.body;
    }
    EXPECT_EQ(store->uploadCount(), 0);
}

TEST_P(Scripts, TextThatIsNotUtf8IsRefused)
{
    QueryParams p = parse("a=14&b=dummy&c=dummy&d=tkwjooqio");
    p.emplace_back("b\xFF", "x");
    EXPECT_EQ(AnswerScript("ravikAFOsql.php", p, context()).status, 400);
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "ok\x80"}) {
        QueryParams q = parse(upload("0,812", "7,200"));
        q[0].second = bad;
        EXPECT_EQ(AnswerScript("hr2sql.php", q, context()).status, 400);
    }
    EXPECT_EQ(store->uploadCount(), 0);
}

TEST_P(Scripts, RandomInputNeverCrashesNeverChangesTheDataAndIsAnsweredCleanly)
{
    // Every parameter of every script gets random bytes, SQL or a huge number in turn, the
    // others stay valid; the answer must be a clean refusal or a proper answer.
    const std::vector<std::pair<std::string, std::string>> scripts = {
        {"ravikAFOsql.php", "a=14&b=dummy&c=dummy&d=tkwjooqio"},
        {"raviksql.php", "a=14&b=1&c=1&d=tkwjooqio&e=8&f=2&g=2"},
        {"raviksql_R2.php", "a=14&b=5&c=2013&d=tkwjooqio&e=8&f=2&g=2"},
        {"hr2sql.php", upload("0,812", "7,200")},
    };
    const std::vector<std::string> nasty = {"1; DROP TABLE areas; --", "' OR '1'='1", "14 OR 1=1", "1e9", "0x10",
                                            "١٤", std::string(10000, '9'), "-0", "+14", "%00", std::string("1\0", 2)};
    std::mt19937 random(20240611);
    std::size_t accepted = 0;
    for (const auto& [script, query] : scripts) {
        const QueryParams valid = parse(query);
        for (std::size_t p = 0; p < valid.size(); ++p) {
            for (int round = 0; round < 60; ++round) {
                QueryParams q = valid;
                if (round < static_cast<int>(nasty.size())) {
                    q[p].second = nasty[static_cast<std::size_t>(round)];
                } else {
                    std::string junk(random() % 24, ' ');
                    for (char& c : junk)
                        c = static_cast<char>(random() % 256);
                    q[p].second = junk;
                }
                const ScriptReply r = AnswerScript(script, q, context());
                ASSERT_TRUE(r.status == 200 || r.status == 400 || r.status == 403 || r.status == 404)
                    << script << " " << q[p].first << " -> " << r.status;
                if (r.status == 200)
                    ++accepted;
                else
                    EXPECT_EQ(r.body.find('\n'), r.body.size() - 1);
            }
        }
    }
    EXPECT_GT(accepted, 0u); // the identity text a takes any short text
    verifyAsClaimed();
    EXPECT_EQ(ok("ravikAFOsql.php", "a=14&b=dummy&c=dummy&d=tkwjooqio"), "14|Län|Kullingsberg|Tiveden väst");
    EXPECT_EQ(split(ok("raviksql.php", "a=14&b=1&c=1&d=tkwjooqio&e=8&f=2&g=2"), ';').size(), 6u);
}

TEST_P(Scripts, APoisonedCalibrationIsRefusedAndNeverHandedOut)
{
    const std::string r2 = "a=14&b=5&c=2013&d=tkwjooqio&e=8&f=2&g=2";
    // What anyone could send with the public key: a perfect fit with values no model control
    // can take. Each value on its own outside its control's range is refused too.
    const std::string poison = "a=x&b=0123456789abcdef&c=1,000&d=1000&e=50,000&f=14052013&g=tkwjooqio&h=100,000&i=8&j=2&k=2&l=0,4&m=9";
    const std::string honest = "a=x&b=0123456789abcdef&c=0,900&d=230&e=7,200&f=14052013&g=tkwjooqio&h=1,500&i=8&j=2&k=2&l=0,4&m=9";
    auto with = [&](const std::string& name, const std::string& value) {
        QueryParams q = parse(honest);
        for (auto& [n, v] : q)
            if (n == name)
                v = value;
        return q;
    };
    EXPECT_EQ(ask("hr2sql.php", poison).status, 400);
    const std::pair<std::string, std::string> bad[] = {
        {"e", "30,001"}, {"e", "0,099"},   {"d", "1001"},  {"d", "0"},       {"h", "15,001"}, {"h", "-15,001"},
        {"l", "-0,001"}, {"c", "1,001"},   {"i", "201"},   {"j", "11"},      {"k", "7"},
        {"f", "14052016"}, // after the last year of the area's statistics (2015)
        {"f", "14072013"}, // an area without statistics
        {"f", "14052011"},
    };
    for (const auto& [name, value] : bad) {
        const ScriptReply r = AnswerScript("hr2sql.php", with(name, value), context());
        EXPECT_NE(r.body, "Registrerat") << name << "=" << value;
        EXPECT_GE(r.status, 400) << name << "=" << value;
    }
    EXPECT_EQ(store->uploadCount(), 0);
    // The edges of the ranges are fine.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"e", "30,000"}, {"e", "0,100"}, {"d", "1000"}, {"d", "1"}, {"h", "-15,000"}, {"h", "15"}, {"f", "14052015"}})
        EXPECT_EQ(AnswerScript("hr2sql.php", with(name, value), context()).body, "Registrerat") << name << "=" << value;

    // A poisoned row already stored (by an older server, or by hand) is passed over for the best
    // honest one, in both answers that carry a calibration.
    store->database().exec("DELETE FROM calibrations");
    EXPECT_EQ(ok("hr2sql.php", honest), "Registrerat");
    verifyAsClaimed();
    store->database().exec(
        "INSERT INTO calibrations (received, installation, county, area, start_year, calf_mortality, bull_mortality, "
        "cow_mortality, fit, start_density, capacity, capacity_trend, density_spread, years) "
        "SELECT received, installation, 14, 5, 2013, 8, 2, 2, 1.0, 50.0, 1000, 100.0, 0.4, 9 FROM calibrations LIMIT 1");
    EXPECT_EQ(ok("raviksql_R2.php", r2), "R2;0,900;7,200;230;1,500;0,400");
    EXPECT_EQ(split(ok("raviksql.php", "a=14&b=1&c=1&d=tkwjooqio&e=8&f=2&g=2"), ';').back(), "R2|0,900|7,200|230|1,500");
    store->database().exec("UPDATE calibrations SET capacity_trend = 20 WHERE fit = 0.9");
    EXPECT_EQ(ok("raviksql_R2.php", r2), "Ingen kalibrering");
    // Nor is a calibration handed out for a start year the statistics do not cover.
    EXPECT_EQ(ok("raviksql_R2.php", "a=14&b=5&c=2016&d=tkwjooqio&e=8&f=2&g=2"), "Ingen kalibrering");
}

TEST_P(Scripts, UploadsAreLimitedPerAddressAndInstallationAndKeptWithinBounds)
{
    gate = std::make_unique<UploadGate>(30);
    auto send = [&](const std::string& address, const std::string& identity, int fit) {
        ScriptContext c = context();
        c.clientAddress = address;
        const std::string fitText = "0," + std::string(fit < 100 ? "0" : "") + std::string(fit < 10 ? "0" : "")
                                    + std::to_string(fit);
        const ScriptReply r =
            AnswerScript("hr2sql.php", parse(upload(fitText, "7,200", "14052013", "i=8&j=2&k=2", identity)), c);
        verifyAsClaimed();
        return r;
    };
    // An early poor upload, crowded out later with its installation; then 15 rising fits and 15
    // low ones: the best and the latest differ.
    EXPECT_EQ(send("203.0.113.5", "a=gammal&b=00000000000000aa", 1).body, "Registrerat");
    int accepted = 0;
    for (int n = 1; n <= 30; ++n)
        accepted += send("192.0.2.1", "a=inst1&b=0123456789abcdef", n <= 15 ? 150 + 10 * n : 10 * (n - 15)).body == "Registrerat";
    EXPECT_EQ(accepted, 30);
    EXPECT_EQ(send("192.0.2.1", "a=inst1&b=0123456789abcdef", 5).status, 429);
    EXPECT_EQ(send("198.51.100.7", "a=inst1&b=0123456789abcdef", 5).status, 429); // the same installation
    // An address, and its network, may send four times what one installation sends (an office
    // of many users behind one address).
    EXPECT_EQ(send("192.0.2.1", "a=inst2&b=fedcba9876543210", 5).body, "Registrerat");

    // Of 31 uploads with one key, the five best and the five latest are kept.
    EXPECT_EQ(ok("raviksql_R2.php", "a=14&b=5&c=2013&d=tkwjooqio&e=8&f=2&g=2"), "R2;0,300;7,200;230;1,500;0,400");
    const std::unique_ptr<SqlStatement> fits = store->database().prepare("SELECT fit FROM calibrations ORDER BY fit");
    std::vector<double> kept;
    while (fits->step())
        kept.push_back(fits->real(0));
    EXPECT_EQ(kept, (std::vector<double>{0.005, 0.12, 0.13, 0.14, 0.15, 0.26, 0.27, 0.28, 0.29, 0.3}));
    const std::unique_ptr<SqlStatement> installations =
        store->database().prepare("SELECT identity_a FROM installations ORDER BY identity_a");
    std::vector<std::string> names;
    while (installations->step())
        names.push_back(installations->text(0));
    EXPECT_EQ(names, (std::vector<std::string>{"inst1", "inst2"}));
}

TEST_P(Scripts, AnAddressAndItsNetworkMaySendFourTimesTheUploadsOfAnInstallation)
{
    // Counted in the process (one SQLite server) and in the database (servers of one database).
    for (const bool inDatabase : {false, true}) {
        UploadGate limit(2, inDatabase);
        const std::string net = inDatabase ? "10.1." : "10.0.";
        const auto allow = [&](const std::string& address, int installation) {
            return limit.allow(address, "x", net + std::to_string(installation), store->uploadCounts());
        };
        // An attempt counts for the network and the address before the installation is asked.
        EXPECT_TRUE(allow(net + "0.1", 1));
        EXPECT_TRUE(allow(net + "0.1", 1));
        EXPECT_FALSE(allow(net + "0.1", 1)); // the installation's two (the third of the address)
        for (const int installation : {2, 2, 3, 3, 4})
            EXPECT_TRUE(allow(net + "0.1", installation)) << installation;
        EXPECT_FALSE(allow(net + "0.1", 5)) << inDatabase;   // the address's (and network's) eight
        EXPECT_FALSE(allow(net + "0.200", 6)) << inDatabase; // its /24's eight
        EXPECT_TRUE(allow(net + "1.1", 7)) << inDatabase;    // another /24
    }
}

TEST(RateLimiter, RefillsEvenlyAndForgetsIdleKeysWithinItsBound)
{
    using C = RateLimiter::Clock;
    RateLimiter limiter(60, 3);
    const C::time_point t0 = C::now();
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(limiter.allow("a", t0));
    EXPECT_FALSE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("a", t0 + std::chrono::milliseconds(1001))); // one a second
    EXPECT_FALSE(limiter.allow("a", t0 + std::chrono::milliseconds(1001)));
    EXPECT_TRUE(limiter.allow("b", t0));
    EXPECT_TRUE(limiter.allow("c", t0));
    EXPECT_FALSE(limiter.allow("d", t0)); // three keys at most while they are busy
    EXPECT_EQ(limiter.size(), 3u);
    // A minute later every bucket is full again: forgotten, and room for new keys.
    EXPECT_TRUE(limiter.allow("d", t0 + std::chrono::seconds(61)));
    EXPECT_EQ(limiter.size(), 1u);
}
