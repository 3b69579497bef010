// The overview pages under /oversikt/ on both back ends: what they show of a verified calibration
// (the same winter density and fit the verifier stored and raviksql_R2.php serves), escaped area
// names from an imported file, the Swedish 404 page, the methods and headers of every answer.
#include "ServerTestSupport.h"

#include "areadata/ServerClient.h"
#include "pages/Html.h"
#include "store/Sql.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace ravik::server;
using ravik::test::TempDir;

namespace {

// An answer split at the first blank line: head holds the status line and headers, body what
// follows.
struct Answer
{
    int status = 0;
    std::string head;
    std::string body;
};

Answer exchange(int port, const std::string& method, const std::string& target)
{
    // Connection: close makes the server end the exchange after one answer, so the raw text is
    // complete.
    const std::string raw =
        test::RawExchange(port, method + " " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    Answer a;
    const std::size_t end = raw.find("\r\n\r\n");
    a.head = raw.substr(0, end);
    // Without a blank line the whole text stays in head and the body is empty.
    a.body = end == std::string::npos ? std::string() : raw.substr(end + 4);
    // The status is the three digits after "HTTP/1.1 " (characters 9 to 11); an answer of 12 bytes
    // or fewer leaves it 0.
    if (raw.size() > 12)
        a.status = std::stoi(raw.substr(9, 3));
    return a;
}

const std::string UploadArea1 = "a=program&b=0123456789abcdef&c=0,606&d=254&e=17,500&f=14012013&g=tkwjooqio&h=-3,200"
                                "&i=8&j=2&k=2&l=1,780&m=11";

// Each TEST_P runs once per back end, as instantiated further down.
class Overview : public ::testing::TestWithParam<test::Backend>
{
};

} // namespace

TEST_P(Overview, PagesShowWhatTheVerifierStoredAndServe)
{
    TempDir dir;
    RAVIK_NEW_DATABASE(db, GetParam(), dir.folder());
    test::RunningServer server(test::SeedDataDir(), 2026, db);
    const ravik::ServerClient client(server.base());
    ASSERT_EQ(client.ServerGet("hr2sql.php", UploadArea1), "Registrerat");
    ASSERT_TRUE(test::WaitUntilVerified(db));
    const std::string r2 = client.ServerGet("raviksql_R2.php", "a=14&b=1&c=2013&d=tkwjooqio&e=8&f=2&g=2");
    ASSERT_EQ(r2.substr(0, 3), "R2;") << r2;
    // The fit is the first field after "R2;"; for "R2;0,606;17,500;..." it is "0,606".
    const std::string fit = r2.substr(3, r2.find(';', 3) - 3);

    AreaStore store(db, false);
    // Reads the verifier's stored winter density and course straight from the database, so the
    // pages are checked against what was stored, not against each other.
    std::unique_ptr<SqlStatement> stored =
        store.database().prepare("SELECT winter_density, course FROM calibrations WHERE status = 'verified'");
    ASSERT_TRUE(stored->step());
    const double density = stored->real(0);
    EXPECT_GT(density, 0);
    // The course ends in the last year with statistics, at the winter density it ends with.
    const std::vector<CoursePoint> course = CourseOf(stored->text(1));
    // At least ten points are required of the replayed course, and its last year, 2025, must end
    // at the stored density within 1e-3.
    ASSERT_GE(course.size(), 10u);
    EXPECT_EQ(course.back().year, 2025);
    EXPECT_NEAR(course.back().winterDensity, density, 1e-3);
    stored.reset();

    const Answer area = exchange(server.port(), "GET", "/oversikt/lan/14/omrade/1/");
    ASSERT_EQ(area.status, 200) << area.body;
    // The area page shows the density with one decimal and a decimal comma, and the fit exactly as
    // raviksql_R2.php served it.
    EXPECT_NE(area.body.find("id=\"vintertathet\">" + pages::Decimal(density, 1) + " älgar"), std::string::npos);
    EXPECT_NE(area.body.find("id=\"anpassning\">" + fit + "</dd>"), std::string::npos) << fit;
    EXPECT_NE(area.body.find("<td>verifierad</td>"), std::string::npos);
    // Nothing of the installation or of its sender's address is shown.
    for (const char* secret : {"0123456789abcdef", "program", "127.0.0.1"})
        EXPECT_EQ(area.body.find(secret), std::string::npos) << secret;

    const Answer county = exchange(server.port(), "GET", "/oversikt/lan/14/");
    ASSERT_EQ(county.status, 200);
    EXPECT_NE(county.body.find("href=\"omrade/1/\""), std::string::npos);
    // The county table shows the density as text and keeps a data-v attribute for sorting, which
    // is why the match stops at data-v.
    EXPECT_NE(county.body.find(">" + pages::Decimal(density, 1) + "</td><td class=\"n\" data-v=\""), std::string::npos);
    EXPECT_NE(county.body.find("ingen skattning"), std::string::npos);
    const Answer csv = exchange(server.port(), "GET", "/oversikt/lan/14/omraden.csv");
    ASSERT_EQ(csv.status, 200);
    EXPECT_NE(csv.head.find("Content-Disposition: attachment; filename=\"lan-14-omraden.csv\""), std::string::npos);
    // The download has one line per area ending in CRLF, fields separated by semicolons, and the
    // density with two decimals rather than the page's one.
    EXPECT_NE(csv.body.find("\r\n14;1;Älgförvaltningsområde 1 Norra Dal;" + pages::Decimal(density, 2) + ";" + fit + ";"),
              std::string::npos)
        << csv.body;

    const Answer country = exchange(server.port(), "GET", "/oversikt/");
    ASSERT_EQ(country.status, 200);
    EXPECT_NE(country.body.find("<a href=\"lan/14/\">Västra Götaland</a></td><td class=\"n\">"), std::string::npos);
    // The country table lists each county by name with a link to its page, and no row carries the
    // national label the test forbids.
    EXPECT_EQ(country.body.find("Nationellt"), std::string::npos);
    // The country's year: the counties' harvest summed, their observations weighted by hunting area.
    EXPECT_NE(country.body.find("<th scope=\"row\">2012</th><td class=\"n\">95998</td><td class=\"n\">0,462</td>"),
              std::string::npos);
}

TEST_P(Overview, UnknownPagesMethodsAndHeaders)
{
    TempDir dir;
    RAVIK_NEW_DATABASE(db, GetParam(), dir.folder());
    test::RunningServer server(test::SeedDataDir(), 2026, db);
    // Each case gives the method and target sent, the status expected and the start of its
    // Content-Type. A county with a leading zero, area 0, an unknown area, trailing text or a
    // missing slash after the county all give 404, while /oversikt alone is redirected with 301.
    const struct
    {
        const char* method;
        const char* target;
        int status;
        const char* type;
    } cases[] = {
        {"GET", "/oversikt/", 200, "text/html"},
        {"GET", "/oversikt/?sortera=namn", 200, "text/html"},
        {"HEAD", "/oversikt/lan/14/", 200, "text/html"},
        {"GET", "/oversikt/stil.css", 200, "text/css"},
        {"GET", "/oversikt/sortera.js", 200, "text/javascript"},
        {"GET", "/oversikt/lan/99/", 404, "text/html"},
        {"GET", "/oversikt/lan/014/", 404, "text/html"},
        {"GET", "/oversikt/lan/14/omrade/77/", 404, "text/html"},
        {"GET", "/oversikt/lan/14/omrade/0/", 404, "text/html"},
        {"GET", "/oversikt/lan/14/omrade/1/x", 404, "text/html"},
        {"GET", "/oversikt/lan/14", 404, "text/html"},
        {"GET", "/oversikt/../produktion/ravikAFOsql.php", 404, "text/html"},
        {"GET", "/oversikt/lan/14/omraden.csv", 200, "text/csv"},
        {"GET", "/oversikt", 301, "text/html"},
        {"POST", "/oversikt/", 405, "text/plain"},
        {"PUT", "/oversikt/lan/14/", 405, "text/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        const Answer a = exchange(server.port(), c.method, c.target);
        EXPECT_EQ(a.status, c.status) << a.head;
        EXPECT_NE(a.head.find(std::string("Content-Type: ") + c.type), std::string::npos) << a.head;
        // A 405 answer is checked only for its status and plain-text type; every other answer must
        // carry the Content-Security-Policy header.
        if (c.status == 405)
            continue;
        EXPECT_NE(a.head.find("Content-Security-Policy: default-src 'none';"), std::string::npos);
        if (c.status == 404) {
            EXPECT_NE(a.body.find("<h1>Sidan finns inte</h1>"), std::string::npos);
        }
        if (std::string(c.method) == "HEAD") {
            // A HEAD answer keeps the GET answer's status and type but has no body.
            EXPECT_TRUE(a.body.empty());
        }
    }
}

// The import refuses a name with ", ; or | (the program's answers and files separate fields
// with them): a name with " is put into the store directly, as a database edited by hand holds it.
TEST_P(Overview, AreaNamesFromAnImportedFileAreShownAsText)
{
    TempDir dir;
    RAVIK_NEW_DATABASE(db, GetParam(), dir.folder());
    {
        // Starting and stopping a server once prepares the database before the import runs without
        // a server.
        test::RunningServer seeded(test::SeedDataDir(), 2026, db);
    }
    const std::string file = dir.folder() + "omraden.csv";
    // A header row, then area 98 with a name full of markup characters that the import accepts.
    std::ofstream(file) << "lan;afo;namn;lansnamn;jaktareal_ha;landareal_ha;skogsmark_ha;oppen_mark_a_ha;"
                           "oppen_mark_b_ha;bebyggd_mark_ha;barkraft;barkraft_trend\n"
                           "14;98;<script>alert('x')</script> & <b>Dal</b>;Västra Götaland;5000;5000;4000;500;300;200;20;0\n";
    ASSERT_EQ(test::RunServerCommand({"--db", db, "--import", file}), 0);
    {
        AreaStore store(db, false);
        // Copies area 98 as area 97 with a name holding a double quote, written through importData
        // since the file import would refuse it.
        AreaRow quoted = *store.area(14, 98);
        quoted.area = 97;
        quoted.name = "=\"Dal\" <script>";
        store.importData({quoted}, {});
    }
    // The server starts only after the store above has been closed at the end of its block.
    test::RunningServer server(test::SeedDataDir(), 2026, db);
    const struct
    {
        const char* target;
        const char* escaped;
    } pages[] = {
        {"/oversikt/lan/14/", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &lt;b&gt;Dal&lt;/b&gt;"},
        {"/oversikt/lan/14/", "=&quot;Dal&quot; &lt;script&gt;"},
        {"/oversikt/lan/14/omrade/98/", "<h1>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &lt;b&gt;Dal&lt;/b&gt;</h1>"},
        {"/oversikt/lan/14/omrade/97/", "<h1>=&quot;Dal&quot; &lt;script&gt;</h1>"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.target);
        const Answer a = exchange(server.port(), "GET", p.target);
        ASSERT_EQ(a.status, 200);
        // Neither name may appear raw: no tag, no bold and no unescaped quote before Dal, only the
        // escaped forms.
        EXPECT_EQ(a.body.find("<script>"), std::string::npos);
        EXPECT_EQ(a.body.find("<b>"), std::string::npos);
        EXPECT_EQ(a.body.find("\"Dal"), std::string::npos);
        EXPECT_NE(a.body.find(p.escaped), std::string::npos);
    }
    // The download quotes a name with a quote (doubled) and keeps a leading = from being a formula.
    const Answer csv = exchange(server.port(), "GET", "/oversikt/lan/14/omraden.csv");
    // Area 97's name begins with =, so it gets a leading apostrophe, is put in quotes and has each
    // inner quote doubled; area 98's name has no quote and is written as it stands.
    EXPECT_NE(csv.body.find("\r\n14;97;\"'=\"\"Dal\"\" <script>\";"), std::string::npos) << csv.body;
    EXPECT_NE(csv.body.find("\r\n14;98;<script>alert('x')</script> & <b>Dal</b>;"), std::string::npos);
}

// BackendName gives each instance its name in test output.
INSTANTIATE_TEST_SUITE_P(Backends, Overview, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         test::BackendName);

TEST(OverviewCourse, StoredTextRoundTripsAndAFaultEndsTheReading)
{
    // One point has an observation, one has none and one has an observation of 0, so the round
    // trip must keep presence apart from value.
    const std::vector<CoursePoint> course = {{2013, 17.8558, 21.2589}, {2014, 17.9, std::nullopt}, {2015, 0.5, 0}};
    const std::vector<CoursePoint> back = CourseOf(CourseText(course));
    ASSERT_EQ(back.size(), course.size());
    for (std::size_t i = 0; i < course.size(); ++i) {
        EXPECT_EQ(back[i].year, course[i].year);
        EXPECT_NEAR(back[i].winterDensity, course[i].winterDensity, 1e-4);
        EXPECT_EQ(back[i].observed.has_value(), course[i].observed.has_value());
    }
    const struct
    {
        const char* text;
        std::size_t points;
    } faults[] = {{"", 0}, {"2013:1.5:;x:2:;", 1}, {"2013:1.5", 0}, {"2013:1.5:2.0;2014:abc:;2015:1:1;", 1}};
    for (const auto& f : faults)
        EXPECT_EQ(CourseOf(f.text).size(), f.points) << f.text;
}

TEST(OverviewSchema, AVersion2DatabaseGainsTheReplayedCourse)
{
    TempDir dir;
    const std::string db = dir.folder() + "v2.sqlite";
    {
        AreaStore store(db, true);
        // Dropping the two columns and setting version 2 makes the current database look like a
        // version 2 one.
        store.database().exec("ALTER TABLE calibrations DROP COLUMN course; ALTER TABLE calibrations DROP COLUMN "
                              "winter_density; UPDATE schema_info SET version = 2;");
    }
    AreaStore store(db, false);
    std::unique_ptr<SqlStatement> s =
        store.database().prepare("SELECT (SELECT version FROM schema_info), count(winter_density), count(course) "
                                 "FROM calibrations");
    // Preparing a query on both columns succeeds only if reopening the store added them back, and
    // the version must read 3.
    ASSERT_TRUE(s->step());
    EXPECT_EQ(s->integer(0), 3);
}

TEST(OverviewText, EscapeAndDecimals)
{
    EXPECT_EQ(pages::Escape("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    const struct
    {
        std::optional<double> x;
        int decimals;
        const char* text;
    } cases[] = {{20.7679, 1, "20,8"}, {0.6056, 3, "0,606"}, {-0.01, 1, "0,0"}, {std::nullopt, 1, "–"}, {482, 0, "482"}};
    for (const auto& c : cases)
        EXPECT_EQ(pages::Decimal(c.x, c.decimals), c.text);
}

TEST(OverviewText, CountyNamesTakeTheirGenitive)
{
    EXPECT_EQ(pages::CountyTitle(1, "Stockholm"), "Stockholms län");
    EXPECT_EQ(pages::CountyTitle(14, "Västra Götaland"), "Västra Götalands län");
    EXPECT_EQ(pages::CountyTitle(20, "Dalarna"), "Dalarnas län");
    // These five names get " län" without an added s, unlike the three above.
    for (const auto& [code, name] : {std::pair{3, "Uppsala"}, {8, "Kalmar"}, {10, "Blekinge"}, {12, "Skåne"}, {18, "Örebro"}})
        EXPECT_EQ(pages::CountyTitle(code, name), std::string(name) + " län");
}
