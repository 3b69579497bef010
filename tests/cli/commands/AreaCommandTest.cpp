/*
 * Runs the CLI `area` command against a data server started for the test on a free loopback port,
 * with a fresh data folder. The first test fetches area 1/1 as JSON and as text. It checks the
 * record counts against the reported harvest years, the effect of `--start-year`, and the message
 * for an area the server does not have. The second test points at a port where nothing listens,
 * then runs a set of malformed command lines that must each end in a usage error.
 */
#include "cli/CliTestSupport.h"
#include "support/FreePort.h"

#include "areadata/LocalDataServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ravik::cli;
using ravik::cli::test::CliResult;
using ravik::cli::test::jsonValue;

namespace {

// Returns the count as a string so the checks can compare it with `std::to_string` of an expected
// number. Each search resumes one past the previous hit, so overlapping matches count:
// count("aaa", "aa") is "2".
std::string count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return std::to_string(n);
}

} // namespace

TEST(CliArea, ImportsAnAreaAndReplaysItsHistory)
{
    ravik::test::TempDir data;
    const std::string url = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    ravik::LocalDataServer server;
    // Requiring `Started`, not an already running server, means the test's own server with its
    // empty data folder answers every request below.
    ASSERT_EQ(server.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, data.path().string()),
              ravik::LocalDataServer::Outcome::Started);

    const CliResult r = ravik::cli::test::cli({"area", "--area", "1/1", "--server", url, "--json"});
    ASSERT_EQ(r.status, ExitOk) << r.err;
    EXPECT_NE(r.out.find("\"AreaName\": \"Norrtälje Norra\""), std::string::npos);
    EXPECT_EQ(jsonValue(r.out, "CountyCode"), 1);
    EXPECT_EQ(jsonValue(r.out, "StartYearIndex"), 2);
    const double years = jsonValue(r.out, "YearsWithHarvest");
    EXPECT_GE(years, 6);
    // For example, 6 harvest years must give 8 `kvigkalvvikt` keys.
    EXPECT_EQ(count(r.out, "\"kvigkalvvikt\":"), std::to_string(static_cast<int>(years) + 2))
        << "every year record and the two averages";
    // For example, 6 harvest years must give 5 seasons.
    EXPECT_EQ(count(r.out, "\"HarvestCalves\":"), std::to_string(static_cast<int>(years) - 1))
        << "one season per year from the start year on";
    EXPECT_NE(r.out.find("\"start_years\": [2013, "), std::string::npos);
    EXPECT_NE(r.out.find("\"failure\": null"), std::string::npos);
    EXPECT_EQ(jsonValue(r.out, "chk_stats"), 1);

    // Without `--json` the output is text, and each year's row begins on a new line with the year
    // and a semicolon. That lets the next two checks find the first replayed year.
    const CliResult later = ravik::cli::test::cli({"area", "--area", "1/1", "--server", url, "--start-year", "2015"});
    ASSERT_EQ(later.status, ExitOk) << later.err;
    EXPECT_NE(later.out.find("startår: 2015"), std::string::npos) << later.out;
    EXPECT_EQ(later.out.find("\n2014;"), std::string::npos);
    EXPECT_NE(later.out.find("\n2015;"), std::string::npos);

    // Area 99 of county 1 is not served. The server still answers, so the message must name its
    // URL and must not mention the internet.
    const CliResult missing = ravik::cli::test::cli({"area", "--area", "1/99", "--server", url});
    EXPECT_EQ(missing.status, ExitFailure);
    EXPECT_NE(missing.err.find("Fel uppstod då ett område skulle läsas in. Dataservern (" + url + ") svarade"),
              std::string::npos)
        << missing.err;
    EXPECT_EQ(missing.err.find("internet"), std::string::npos) << "the server answered";
}

TEST(CliArea, NoServerAndBadArguments)
{
    // A port picked as free but with no server started on it, so the import cannot connect.
    const std::string closed = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    const CliResult r = ravik::cli::test::cli({"area", "--area", "1/0", "--server", closed, "--json"});
    EXPECT_EQ(r.status, ExitFailure);
    EXPECT_NE(r.err.find("Fel uppstod då ett område skulle läsas in."), std::string::npos);
    // With `--json` the failure text also goes into the JSON's `failure` member on standard
    // output, even though the command fails.
    EXPECT_NE(r.out.find("\"failure\": \"Fel uppstod"), std::string::npos);

    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"area"},
                                               {"area", "--area"},
                                               {"area", "--area", "1"},
                                               {"area", "--area", "x/0"},
                                               {"area", "--area", "27/0"},
                                               {"area", "--area", "2/0"},
                                               {"area", "--area", "1/0", "--start-year", "tjugo"},
                                               {"area", "--area", "1/0", "--frobnicate"}}) {
        const CliResult bad = ravik::cli::test::cli(args);
        // The last argument of each case is printed so a failing case can be found.
        EXPECT_EQ(bad.status, ExitUsage) << args.back();
        EXPECT_FALSE(bad.err.empty());
    }
}
