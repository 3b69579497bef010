/*
 * Checks that TakeLikelihoodOptions reads the likelihood estimate's options out of an argument
 * vector into LikelihoodEstimateSettings, takes them out of the vector and leaves the rest for the
 * command. Each case starts from default settings and a fresh error stream. On success the test
 * reads the mortality bounds, the trend prior's sd, the replay and the course's yearly sd. On
 * failure it looks for a phrase of the error text.
 */
#include "commands/LikelihoodArguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

using namespace ravik;
using namespace ravik::cli;

// The mortality and the trend's prior are as on the plain estimate unless an option asks
// otherwise; a mortality given with --mortality stays fixed even with --fit-mortality.
TEST(LikelihoodArguments, TheMortalityIsFittedAndTheTrendHeldOnlyWhenAsked)
{
    // One row per command line, with the mortality bounds and the trend prior sd that the settings
    // must end up with.
    const struct
    {
        std::vector<std::string> args;
        int below, above;
        double trendPriorSd;
    } cases[] = {
        {{"estimate", "--area", "1/1"}, 0, 0, 0},
        {{"estimate", "--fit-mortality", "--area", "1/1"}, FittedAdultMortalityBelow, FittedAdultMortalityAbove, 0},
        {{"estimate", "--trend-prior", "4", "--fit-mortality"}, FittedAdultMortalityBelow, FittedAdultMortalityAbove, 4},
        {{"estimate", "--fit-mortality", "--mortality", "3:3:4:4"}, 0, 0, 0},
        {{"estimate", "--trend-prior", "2,5"}, 0, 0, 2.5},
    };
    for (const auto& c : cases) {
        // A copy, because TakeLikelihoodOptions edits the vector it is given; c.args stays whole
        // for the failure messages, where c.args[1] names the case.
        std::vector<std::string> args = c.args;
        LikelihoodEstimateSettings s;
        std::ostringstream err;
        ASSERT_TRUE(TakeLikelihoodOptions(args, s, err)) << err.str();
        EXPECT_EQ(s.adultMortalityBelow, c.below) << c.args[1];
        EXPECT_EQ(s.adultMortalityAbove, c.above) << c.args[1];
        // The last case writes the number with a decimal comma, so "2,5" must read as 2.5.
        EXPECT_DOUBLE_EQ(s.search.trendPriorSd, c.trendPriorSd) << c.args[1];
        // The options are taken out; the rest stays for the command.
        for (const std::string& a : args)
            EXPECT_TRUE(a.rfind("--fit", 0) != 0 && a != "--trend-prior") << a;
    }
    // A negative sd and a non-number are both refused with a false return and a message that names
    // the trend prior.
    for (const char* bad : {"-1", "fyra"}) {
        std::vector<std::string> args{"estimate", "--trend-prior", bad};
        LikelihoodEstimateSettings s;
        std::ostringstream err;
        EXPECT_FALSE(TakeLikelihoodOptions(args, s, err)) << bad;
        EXPECT_NE(err.str().find("Trendens prior"), std::string::npos) << err.str();
    }
}

// The command line estimates on the likelihood's own replay unless --replay window asks for the
// window's; another value is refused.
TEST(LikelihoodArguments, TheReplayIsTheLikelihoodsOwnUnlessTheWindowsIsAskedFor)
{
    // The first case has no --replay at all, so Deterministic is the default.
    const std::pair<std::vector<std::string>, LikelihoodReplay> cases[] = {
        {{"estimate", "--area", "1/1"}, LikelihoodReplay::Deterministic},
        {{"estimate", "--replay", "deterministic"}, LikelihoodReplay::Deterministic},
        {{"estimate", "--replay", "window", "--area", "1/1"}, LikelihoodReplay::Window},
    };
    for (const auto& [given, replay] : cases) {
        std::vector<std::string> args = given;
        LikelihoodEstimateSettings s;
        std::ostringstream err;
        ASSERT_TRUE(TakeLikelihoodOptions(args, s, err)) << err.str();
        EXPECT_EQ(s.replay, replay) << given.back();
        // Zero copies of --replay are left, whether the option was given or not.
        EXPECT_EQ(std::count(args.begin(), args.end(), "--replay"), 0);
    }
    // Each tuple holds an option, a value it refuses and a word the error must contain: an unknown
    // replay name, then a negative walk sd.
    for (const auto& [option, value, complaint] :
         {std::tuple{"--replay", "hunt", "Återspelningen"}, {"--capacity-walk", "-0,1", "slumpvandring"}}) {
        std::vector<std::string> args{"estimate", option, value};
        LikelihoodEstimateSettings s;
        std::ostringstream err;
        EXPECT_FALSE(TakeLikelihoodOptions(args, s, err)) << option;
        EXPECT_NE(err.str().find(complaint), std::string::npos) << err.str();
    }
    // An accepted walk sd with a decimal comma: 0,12 must read as 0.12.
    std::vector<std::string> args{"estimate", "--capacity-walk", "0,12"};
    LikelihoodEstimateSettings s;
    std::ostringstream err;
    ASSERT_TRUE(TakeLikelihoodOptions(args, s, err)) << err.str();
    EXPECT_DOUBLE_EQ(s.course.yearlySd, 0.12);
    EXPECT_EQ(LikelihoodEstimateSettings{}.course.yearlySd, 0) << "the course is straight by default";
}
