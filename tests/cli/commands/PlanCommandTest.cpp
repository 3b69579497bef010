// ravik-cli plan: its arguments, and the answer's JSON after the first start.
#include "cli/CliTestSupport.h"

#include "shared/ExitStatus.h"

#include <gtest/gtest.h>

using namespace ravik::cli;
using ravik::cli::test::CliResult;
using ravik::cli::test::cli;
using ravik::cli::test::jsonValue;

TEST(CliPlan, BadArgumentsGiveStatusTwoAndSaySoInSwedish)
{
    // Each case pairs the options after plan with a phrase the error must contain. Every case must
    // end in ExitUsage and leave stdout empty. Goal bounds must lie from 0 to 30, so both 8-31 and
    // -2-8 are refused with the same phrase.
    const struct
    {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "Ange målet för vinterstammen med --goal"},
        {{"--goal", "10-8"}, "lägsta vintertäthet får inte vara större än den högsta"},
        {{"--goal", "8-31"}, "0 till 30"},
        {{"--goal", "-2-8"}, "0 till 30"},
        {{"--goal", "8"}, "LÅG-HÖG"},
        {{"--goal", "åtta-tio"}, "LÅG-HÖG"},
        {{"--goal"}, "Värde saknas efter --goal"},
        {{"--goal", "8-10", "--floor", "12"}, "Golvet"},
        {{"--goal", "8-10", "--floor", "31"}, "--floor"},
        {{"--goal", "8-10", "--min-bull-share", "101"}, "--min-bull-share"},
        {{"--goal", "8-10", "--min-calves-per-cow", "x"}, "--min-calves-per-cow"},
        {{"--goal", "8-10", "--level", "100"}, "--level"},
        {{"--goal", "8-10", "--years", "0"}, "--years"},
        {{"--goal", "8-10", "--runs", "-5"}, "--runs"},
        {{"--goal", "8-10", "--threads", "0"}, "--threads"},
        {{"--goal", "8-10", "--method", "likelihood"}, "ange det med --area"},
        {{"--goal", "8-10", "--area", "1/1", "--method", "bayes"}, "classic eller likelihood"},
        {{"--goal", "8-10", "--quota", "3"}, "Okänt argument: --quota"},
    };
    // plan is put in front, so each case lists only its own options.
    for (const auto& c : cases) {
        std::vector<std::string> args{"plan"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult r = cli(args);
        EXPECT_EQ(r.status, ExitUsage) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // --help is not an error: it gives ExitOk, and the usage text goes to stdout.
    const CliResult help = cli({"plan", "--help"});
    EXPECT_EQ(help.status, ExitOk);
    EXPECT_NE(help.out.find("--goal LÅG-HÖG"), std::string::npos);
}

TEST(CliPlan, TheJsonHoldsBothAnswersTheCurveAndTheCost)
{
    const CliResult r = cli({"plan", "--goal", "4-9", "--years", "2", "--runs", "100", "--threads", "2", "--json"});
    ASSERT_EQ(r.status, ExitOk) << r.err;
    // These substrings must match the exact spacing of the JSON. "bulls": occurs in both the
    // options and the expected harvest, but find shows only that one of them is there.
    for (const char* field : {"\"best\": {", "\"largest_at_level\": ", "\"options\": {\"quota\": ", "\"calves\": ",
                              "\"bulls\": ", "\"kvotering\": ", "\"rules\": [", "\"p_goal\": ", "\"expected_harvest\": {",
                              "\"bulls\": ", "\"cows\": ", "\"WinterDensity\": {\"p2.5\"", "\"curve\": [",
                              "\"evaluations\": ", "\"wall_s\": ", "\"cpu_s\": ", "\"sentence\": \"Med "})
        EXPECT_NE(r.out.find(field), std::string::npos) << field << "\n" << r.out.substr(0, 3000);
    // More than 50 evaluations shows the search tried many plans.
    EXPECT_GT(jsonValue(r.out, "evaluations"), 50);
    // The first p_goal in the output must lie between 0.8 and 1 for the goal 4-9 over two years.
    const double p = jsonValue(r.out, "p_goal");
    EXPECT_GE(p, 0.8);
    EXPECT_LE(p, 1);

    // A goal no plan can reach: the best plan with its probability, and a word on stderr.
    const CliResult none = cli({"plan", "--goal", "29-30", "--years", "1", "--runs", "40", "--json"});
    ASSERT_EQ(none.status, ExitOk) << none.err;
    EXPECT_NE(none.out.find("\"largest_at_level\": null"), std::string::npos);
    EXPECT_NE(none.out.find("\"reachable\": false"), std::string::npos);
    EXPECT_EQ(jsonValue(none.out, "p_goal"), 0);
    EXPECT_NE(none.err.find("Ingen plan inom gränserna når målet 29–30"), std::string::npos) << none.err;
}
