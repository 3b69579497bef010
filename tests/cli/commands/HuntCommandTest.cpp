// ravik-cli hunt: one season after the first start, its options and its refusals.
#include "cli/CliTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace ravik::cli;

using ravik::cli::test::cli;
using ravik::cli::test::CliResult;

namespace {
// Shortens the many `jsonValue` lookups below.
double value(const std::string& json, const std::string& name)
{
    return ravik::cli::test::jsonValue(json, name);
}
} // namespace

TEST(CliHunt, OneSeasonFromTheLastModelledHarvest)
{
    // A fixed seed makes the season repeatable; the end of this test relies on it.
    const CliResult r = cli({"hunt", "--seed", "7", "--json"});
    ASSERT_EQ(r.status, ExitOk) << r.err;
    EXPECT_EQ(value(r.out, "SeasonIndex"), 1);
    // The target is the modelled harvest, about 2.8 per 1000 ha of 250 kha, and the season
    // gets two and a half opportunities per animal of it.
    const double quota = value(r.out, "QuotaPerKha");
    EXPECT_GT(quota, 1);
    EXPECT_LT(quota, 6);
    // The number of chances is 2.5 per animal over 250 kha: a quota of 3 gives 2.5 × 250 × 3 =
    // 1875. The tolerance of 3 allows for rounding of the chance count.
    EXPECT_NEAR(value(r.out, "SeasonChances"), 2.5 * 250 * quota, 3);
    EXPECT_GT(value(r.out, "HarvestTotal"), 0);
    // The total must be exactly the sum of the three categories, so no other shot kind counts
    // towards it.
    EXPECT_EQ(value(r.out, "HarvestTotal"),
              value(r.out, "HarvestBulls") + value(r.out, "HarvestCows") + value(r.out, "HarvestCalves"));
    // `ChanceNo` counts the chances used, which cannot exceed those the season offers.
    EXPECT_LE(value(r.out, "ChanceNo"), value(r.out, "SeasonChances"));
    for (const char* name : {"LegalChancesCalves", "Week1BullChanceShare", "TargetUtilisation",
                             "OtherDeathsWinterAdults", "SummerTotal", "WinterTotal"})
        EXPECT_NE(value(r.out, name), -1e300) << name;
    for (const char* name : {"\"HarvestFemalesByAge\": [", "\"WinterMales\": [", "\"SummerFemales\": [",
                             "\"CowsTwoCalves\": [", "\"messages\": []", "\"failure\": null"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name;

    // The same seed gives the same season; another seed another.
    EXPECT_EQ(cli({"hunt", "--seed", "7", "--json"}).out, r.out);
    EXPECT_NE(cli({"hunt", "--seed", "8", "--json"}).out, r.out);
}

TEST(CliHunt, TargetOptionsReplaceTheModelledTarget)
{
    // The bull share is written with a decimal comma, "0,54", and must be accepted as 0.54.
    const CliResult r = cli({"hunt", "--seed", "3", "--quota", "3", "--calves", "50", "--bulls", "0,54", "--json"});
    ASSERT_EQ(r.status, ExitOk) << r.err;
    // 750 animals: 202.5 bulls (203 to shoot), round(172.5) = 172 females, 375 calves.
    EXPECT_EQ(value(r.out, "SeasonChances"), 1875);
    EXPECT_NEAR(value(r.out, "QuotaBulls"), 202.5, 1e-4);
    EXPECT_EQ(value(r.out, "QuotaCows"), 172);
    EXPECT_EQ(value(r.out, "QuotaCalves"), 375);
    // The fractional bull quota of 202.5 allows at most 203 shot bulls.
    EXPECT_LE(value(r.out, "HarvestBulls"), 203);
    EXPECT_LE(value(r.out, "HarvestCows"), 172);
}

TEST(CliHunt, RulesKvoteringAndTheLog)
{
    ravik::test::TempDir dir;
    const std::string log = (dir.path() / "skott.csv").string();
    // The checks below require that no shot bull has 2 to 4 points, and that no shot calf with `1`
    // in the tenth field appears within the first three weeks.
    const CliResult r = cli({"hunt", "--seed", "5", "--no-kvotering", "--rule", "antler=2-4", "--rule", "single=1-3",
                             "--biodata", log, "--json"});
    ASSERT_EQ(r.status, ExitOk) << r.err;
    std::ifstream in(log, std::ios::binary);
    std::string line;
    std::getline(in, line);
    // The log begins with a header line whose fields start `HT;MHT;DAG;V`.
    EXPECT_EQ(line.substr(0, 12), "HT;MHT;DAG;V");
    long bulls = 0, lines = 0, week = 1;
    while (std::getline(in, line)) {
        ++lines;
        // Every row must end in a carriage return, which is cut off before the row is split on
        // semicolons.
        ASSERT_EQ(line.back(), '\r');
        std::vector<std::string> f;
        std::stringstream ss(line.substr(0, line.size() - 1));
        for (std::string part; std::getline(ss, part, ';');)
            f.push_back(part);
        // Field 5 is checked for `J`, field 7 for the kind, field 3 for the week and field 9 for
        // the count tested by the rules.
        ASSERT_EQ(f.size(), 10u);
        if (f[5] == "J" && f[7] == "Tjur") {
            ++bulls;
            const int points = std::stoi(f[9]);
            EXPECT_TRUE(points < 2 || points > 4) << line;
        }
        if (f[5] == "J" && f[7] == "Kalv" && f[9] == "1") {
            EXPECT_GT(week, 3) << line;
        }
        // The week is updated only after the checks, so the calf check compares against the
        // previous row's week. It starts at 1, so a matching calf on the very first row fails the
        // check.
        week = std::stol(f[3]);
    }
    EXPECT_GT(bulls, 0);
    // The log holds one row per chance used, so the row count must equal `ChanceNo`.
    EXPECT_EQ(lines, value(r.out, "ChanceNo"));
}

TEST(CliHunt, ALogThatCannotBeWrittenFailsTheCommand)
{
    ravik::test::TempDir dir;
    // `--biodata` names an existing folder, which cannot be opened as a file, so writing the log
    // fails.
    const CliResult r = cli({"hunt", "--biodata", dir.path().string(), "--json"});
    EXPECT_EQ(r.status, ExitFailure);
    // The write error goes into the JSON on standard output while `failure` stays null. The status
    // is still `ExitFailure`.
    EXPECT_NE(r.out.find("Kan inte skriva till fil."), std::string::npos);
    EXPECT_NE(r.out.find("\"failure\": null"), std::string::npos);
}

TEST(CliHunt, RefusesBadOptions)
{
    const std::vector<std::vector<std::string>> bad = {
        {"hunt", "--rule", "elk=1-2"},     {"hunt", "--rule", "cow=5-3"},  {"hunt", "--rule", "cow=0-3"},
        {"hunt", "--rule", "antler=2-22"}, {"hunt", "--rule", "twin"},     {"hunt", "--quota", "-1"},
        {"hunt", "--quota", "tre"},        {"hunt", "--calves", "101"},    {"hunt", "--bulls", "x"},
        {"hunt", "--seed"},                {"hunt", "--frob"},             {"hunt", "--set", "Trk_density=999"},
    };
    // Every bad option must be refused as a usage error, with a message on standard error and
    // nothing on standard output.
    for (const auto& args : bad) {
        const CliResult r = cli(args);
        EXPECT_EQ(r.status, ExitUsage) << args[1];
        EXPECT_FALSE(r.err.empty()) << args[1];
        EXPECT_TRUE(r.out.empty()) << args[1];
    }
    // `--help` is not an error; it exits with `ExitOk` and lists `--rule`.
    const CliResult help = cli({"hunt", "--help"});
    EXPECT_EQ(help.status, ExitOk);
    EXPECT_NE(help.out.find("--rule"), std::string::npos);
}
