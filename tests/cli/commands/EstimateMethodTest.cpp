// ravik-cli estimate --method against the bundled server: the likelihood estimate with its
// intervals, beside a classic estimate that is the same as without it.
#include "cli/CliTestSupport.h"
#include "cli/FreshServer.h"
#include "support/FreePort.h"
#include "support/TempDir.h"

#include "areadata/LocalDataServer.h"

#include <gtest/gtest.h>

#include <regex>

using namespace ravik::cli;
using namespace ravik::cli::test;

namespace {

std::pair<double, double> interval(const std::string& json, const std::string& name)
{
    std::smatch m;
    const std::regex pair("\"" + name + "\": \\[([-0-9.eE+]+), ([-0-9.eE+]+)\\]");
    if (!std::regex_search(json, m, pair))
        return {0, 0};
    return {std::stod(m[1]), std::stod(m[2])};
}

// The members of the classic estimate, up to its failure (null) that comes last before the
// likelihood's own object.
std::string classicPart(const std::string& json)
{
    const std::string text = json.substr(0, json.find("\"failure\""));
    return std::regex_replace(text, std::regex("\"messages\"[^\\]]*\\],?"), "");
}

} // namespace

TEST(CliEstimateMethod, TheLikelihoodGivesNestedIntervalsAndLeavesTheClassicEstimateAsItWas)
{
    FreshServer a, b;
    const CliResult likelihood =
        cli({"estimate", "--area", "1/1", "--server", a.url, "--method", "likelihood", "--threads", "2", "--json"});
    ASSERT_EQ(likelihood.status, ExitOk) << likelihood.err;
    const double winter = jsonValue(likelihood.out, "WinterDensity");
    const auto [low80, high80] = interval(likelihood.out, "interval80");
    const auto [low95, high95] = interval(likelihood.out, "interval95");
    EXPECT_GT(winter, 0);
    EXPECT_LE(low95, low80);
    EXPECT_LT(low80, winter);
    EXPECT_GT(high80, winter);
    EXPECT_LE(high80, high95);
    EXPECT_GT(jsonValue(likelihood.out, "evaluations"), 100);
    EXPECT_NE(likelihood.out.find("\"warnings\": ["), std::string::npos);

    // Both methods: the classic estimate is the one a classic run on an equal server gives.
    const CliResult both = cli({"estimate", "--area", "1/1", "--server", a.url, "--method", "both", "--json"});
    const CliResult classic = cli({"estimate", "--area", "1/1", "--server", b.url, "--json"});
    ASSERT_EQ(both.status, ExitOk) << both.err;
    ASSERT_EQ(classic.status, ExitOk) << classic.err;
    EXPECT_EQ(classicPart(both.out), classicPart(classic.out));
    const std::size_t nested = both.out.find("\"likelihood\": {");
    ASSERT_NE(nested, std::string::npos);
    EXPECT_EQ(jsonValue(both.out.substr(nested), "WinterDensity"), winter);
}

TEST(CliEstimateMethod, BadMethodOrThreads)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--method", "bayes"},
                                                 {"--method"},
                                                 {"--threads", "0"},
                                                 {"--method", "likelihood", "--threads", "x"}}) {
        std::vector<std::string> all{"estimate", "--area", "1/1"};
        all.insert(all.end(), args.begin(), args.end());
        const CliResult r = cli(all);
        EXPECT_EQ(r.status, ExitUsage) << args.front();
        EXPECT_FALSE(r.err.empty());
    }
}

// The likelihood's replay draws no random number and its search shares nothing between threads
// that the order of their work could change: every seed and every number of threads gives the
// same estimate, to the last digit.
TEST(CliEstimateMethod, TheLikelihoodIsTheSameForEverySeedAndThreads)
{
    FreshServer s;
    const auto estimate = [&s](const std::string& seed, const std::string& threads) {
        const CliResult r = cli({"estimate", "--area", "6/3", "--server", s.url, "--method", "likelihood", "--seed", seed,
                                 "--threads", threads, "--json"});
        EXPECT_EQ(r.status, ExitOk) << r.err;
        // The times differ from run to run.
        return std::regex_replace(r.out, std::regex("\"(wall|cpu)_s\": [-0-9.eE+]+"), "");
    };
    const std::string first = estimate("1", "1");
    EXPECT_NE(first.find("\"ok\": true"), std::string::npos);
    for (const auto& [seed, threads] : {std::pair{"1", "3"}, {"7", "1"}, {"7", "2"}, {"123", "4"}, {"99999", "2"}})
        EXPECT_EQ(estimate(seed, threads), first) << "seed " << seed << ", threads " << threads;
}
