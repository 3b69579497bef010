/*
 * Checks the seasons command of the command-line runner by calling runCli with in-memory output
 * and error streams, splitting the output into one JSON object per line and reading fields back
 * with the shared jsonValue helper. The first test checks the season numbering, the chance rule
 * between seasons, the statistics file's line count and that a fixed seed reproduces the output.
 * The second checks that a missing, zero, non-numeric or dangling count is a usage error that
 * prints nothing.
 */
#include "cli/CliTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

using namespace ravik::cli;

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    // getline drops each '\n', and a trailing newline yields no empty last entry, so four printed
    // seasons give exactly four lines.
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

double value(const std::string& json, const std::string& name)
{
    return ravik::cli::test::jsonValue(json, name);
}

} // namespace

TEST(CliSeasons, OneJsonLinePerSeasonAndTheStatisticsFile)
{
    ravik::test::TempDir dir;
    const std::string statistics = (dir.path() / "stat.csv").string();
    std::ostringstream out, err;
    const int status = runCli({"seasons", "--seed", "3", "--count", "4", "--statistics", statistics}, out, err);
    ASSERT_EQ(status, ExitOk) << err.str();
    const auto seasons = lines(out.str());
    ASSERT_EQ(seasons.size(), 4u);
    for (std::size_t i = 0; i < seasons.size(); ++i) {
        EXPECT_EQ(value(seasons[i], "SeasonIndex"), static_cast<double>(i + 1));
        EXPECT_NE(seasons[i].find("\"failure\": null"), std::string::npos);
    }
    // The second season gets one and a half times the opportunities the first one used.
    EXPECT_EQ(value(seasons[1], "SeasonChances"), std::round(1.5 * value(seasons[0], "ChanceNo")));

    std::ifstream in(statistics, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Newlines are counted rather than parsed: one header line plus one line per season gives 5
    // for a count of 4.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 5) << "the header and four seasons";

    std::ostringstream again;
    // The rerun omits --statistics, so the equality also shows that writing that file does not
    // change what goes to standard output.
    runCli({"seasons", "--seed", "3", "--count", "4"}, again, err);
    EXPECT_EQ(again.str(), out.str()) << "the same seed gives the same seasons";
}

TEST(CliSeasons, RefusesABadCount)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"seasons"}, {"seasons", "--count", "0"}, {"seasons", "--count", "x"}, {"seasons", "--count"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(runCli(args, out, err), ExitUsage) << args.back();
        EXPECT_TRUE(out.str().empty());
    }
}
