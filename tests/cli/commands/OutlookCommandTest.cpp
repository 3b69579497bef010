/*
 * Runs ravik-cli outlook and checks its JSON against the seasons command and against other outlook
 * runs. Small helpers read numbers out of the output with regular expressions. bands reads a
 * quantity's five quantiles for each season, numbers reads every value of a key, lines splits the
 * seasons output into one line per season, and seasonValue works out the bull share that a seasons
 * line does not hold. The tests compare a one-run outlook with seasons, runs on one and two
 * threads, quantile order and risk ranges, and the spread of many futures with single runs over
 * other seeds. A last test covers refused arguments.
 */
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <regex>
#include <sstream>

using namespace ravik::cli;
using ravik::cli::test::cli;

namespace {

// The eight quantities reported for every season; the tests that loop over them check each one.
const char* const Quantities[] = {"WinterDensity", "SummerDensity", "HarvestTotal",  "HarvestBulls",
                                  "HarvestCows",   "HarvestCalves", "CalvesPerCow", "SummerBullShare"};

// The five quantiles of `name` in every season of the outlook's JSON, alternatives one after
// the other.
std::vector<std::array<double, 5>> bands(const std::string& json, const std::string& name)
{
    // Matches only this compact layout, with the keys in this order. Each [^,]+ takes a value up
    // to the next comma, and [^}]+ takes the last value up to the closing brace.
    const std::regex band("\"" + name
                          + "\": \\{\"p2.5\": ([^,]+), \"p10\": ([^,]+), \"p50\": ([^,]+), \"p90\": ([^,]+), "
                            "\"p97.5\": ([^}]+)\\}");
    std::vector<std::array<double, 5>> out;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), band); it != std::sregex_iterator(); ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
                       std::stod((*it)[5])});
    return out;
}

std::vector<double> numbers(const std::string& json, const std::string& name)
{
    const std::regex number("\"" + name + "\": ([-0-9.eE+]+)");
    std::vector<double> out;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod((*it)[1]));
    return out;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A season's value of an outlook quantity from the JSON line of ravik-cli seasons.
double seasonValue(const std::string& season, const std::string& name)
{
    using ravik::cli::test::jsonValue;
    // A seasons line holds bulls and adults but no share, so the share is worked out here; zero
    // adults give 0 instead of a division by zero.
    if (name == "SummerBullShare") {
        const double adults = jsonValue(season, "SummerAdults");
        return adults > 0 ? jsonValue(season, "SummerBulls") / adults : 0;
    }
    return jsonValue(season, name);
}

std::string withoutTimes(std::string json)
{
    return std::regex_replace(json, std::regex("\"(wall_s|cpu_s)\": [-0-9.eE+]+"), "");
}

} // namespace

TEST(CliOutlook, OneFutureRepeatsTheSeasonsCommand)
{
    struct Case
    {
        std::vector<std::string> alternative; // as ravik-cli seasons takes it
        std::string written;                  // as --alternative takes it
    };
    // The first case gives no alternative and so compares the default. The third mixes a
    // fractional quota with the no-kvotering flag.
    const Case cases[] = {
        {{}, ""},
        {{"--quota", "3", "--calves", "45", "--bulls", "0.5", "--rule", "antler=2-4"},
         "quota=3,calves=45,bulls=0.5,rule=antler=2-4"},
        {{"--quota", "4.5", "--no-kvotering", "--rule", "cow=1-3"}, "quota=4.5,no-kvotering,rule=cow=1-3"},
    };
    // Passed to both commands alike, so both simulate the same setting.
    const std::vector<std::string> moved{"--set", "Trk_density=150"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        std::vector<std::string> seasonsArgs{"seasons", "--seed", "7", "--count", "4"};
        seasonsArgs.insert(seasonsArgs.end(), c.alternative.begin(), c.alternative.end());
        seasonsArgs.insert(seasonsArgs.end(), moved.begin(), moved.end());
        const auto seasons = cli(seasonsArgs);
        ASSERT_EQ(seasons.status, ExitOk) << seasons.err;
        // A single four-year run with the seasons command's seed. With one future every quantile
        // is that future's value, so all five must equal the season's value exactly.
        std::vector<std::string> outlookArgs{"outlook", "--seed", "7", "--runs", "1", "--years", "4", "--json"};
        outlookArgs.insert(outlookArgs.end(), moved.begin(), moved.end());
        if (!c.written.empty())
            outlookArgs.insert(outlookArgs.end(), {"--alternative", c.written});
        const auto outlook = cli(outlookArgs);
        ASSERT_EQ(outlook.status, ExitOk) << outlook.err;
        const auto perSeason = lines(seasons.out);
        // The seasons command writes one line per season: four lines for --count 4.
        ASSERT_EQ(perSeason.size(), 4u);
        for (const char* name : Quantities) {
            const auto b = bands(outlook.out, name);
            ASSERT_EQ(b.size(), 4u) << name;
            for (std::size_t y = 0; y < 4; ++y)
                for (double q : b[y])
                    EXPECT_EQ(q, seasonValue(perSeason[y], name)) << name << " season " << y + 1;
        }
    }
}

TEST(CliOutlook, TheResultDoesNotDependOnTheThreads)
{
    const std::vector<std::string> args{"outlook", "--seed", "11", "--runs", "6", "--years", "3", "--json",
                                        "--alternative", "quota=2,calves=50,bulls=0.55", "--alternative",
                                        "quota=3.5,no-kvotering"};
    auto one = args, two = args;
    one.insert(one.end(), {"--threads", "1"});
    two.insert(two.end(), {"--threads", "2"});
    const auto a = cli(one), b = cli(two);
    ASSERT_EQ(a.status, ExitOk) << a.err;
    ASSERT_EQ(b.status, ExitOk) << b.err;
    EXPECT_EQ(withoutTimes(a.out), withoutTimes(b.out));
    // The whole output reports its timing once.
    EXPECT_EQ(numbers(a.out, "wall_s").size(), 1u);
    EXPECT_EQ(numbers(a.out, "cpu_s").size(), 1u);
}

TEST(CliOutlook, QuantilesAreOrderedAndRisksAreShares)
{
    const auto r = cli({"outlook", "--seed", "5", "--runs", "24", "--years", "5", "--json", "--threshold", "8.1",
                        "--alternative", "quota=2,calves=40,bulls=0.5", "--alternative", "quota=4"});
    ASSERT_EQ(r.status, ExitOk) << r.err;
    for (const char* name : Quantities) {
        const auto b = bands(r.out, name);
        // Two alternatives times five years gives ten bands per quantity, the alternatives one
        // after the other.
        ASSERT_EQ(b.size(), 10u) << name;
        for (const auto& q : b)
            EXPECT_TRUE(q[0] <= q[1] && q[1] <= q[2] && q[2] <= q[3] && q[3] <= q[4]) << name;
    }
    const auto risks = numbers(r.out, "p_below_threshold");
    // One risk per season and alternative: indices 0 to 4 are the first alternative, 5 to 9 the
    // second.
    ASSERT_EQ(risks.size(), 10u);
    for (double p : risks)
        EXPECT_TRUE(p >= 0 && p <= 1);
    // The heavier quota drives the population down: by the last season most futures are below
    // the threshold, more than under the lighter one.
    EXPECT_GT(risks[9], risks[4]);
    // back() takes the last threshold in the output, which must echo the 8.1 given.
    EXPECT_EQ(numbers(r.out, "threshold").back(), 8.1);
}

TEST(CliOutlook, TheFirstSeasonsSpreadMatchesSingleSeasonsOverAsManySeeds)
{
    // Single runs of two seasons over other seeds against the futures of one outlook: the
    // bands of the second season (the first whose outcome the chance of the hunt moves) agree.
    constexpr int Runs = 30;
    const auto outlook = cli({"outlook", "--seed", "1", "--runs", std::to_string(Runs), "--years", "2", "--json"});
    ASSERT_EQ(outlook.status, ExitOk) << outlook.err;
    for (const char* name : {"WinterDensity", "CalvesPerCow", "SummerBullShare"}) {
        SCOPED_TRACE(name);
        std::vector<std::vector<double>> single(2);
        // Thirty single runs, one for each seed from 1000 to 1029.
        for (int seed = 1000; seed < 1000 + Runs; ++seed) {
            const auto s = cli({"seasons", "--seed", std::to_string(seed), "--count", "2"});
            ASSERT_EQ(s.status, ExitOk) << s.err;
            const auto perSeason = lines(s.out);
            for (std::size_t y = 0; y < 2; ++y)
                single[y].push_back(seasonValue(perSeason[y], name));
        }
        const auto b = bands(outlook.out, name);
        for (std::size_t y = 0; y < 2; ++y) {
            std::sort(single[y].begin(), single[y].end());
            // Runs / 10 is 3, so low is the 4th smallest of 30 values and high the 27th. These are
            // roughly the 10 % and 90 % quantiles, to match b[y][1] and b[y][3].
            const double low = single[y][Runs / 10], high = single[y][Runs - 1 - Runs / 10];
            const double width = high - low, outlookWidth = b[y][3] - b[y][1];
            // Medians within each other's 10-90 % band, band widths within a factor of three.
            EXPECT_GE(b[y][2], low - 1e-12);
            EXPECT_LE(b[y][2], high + 1e-12);
            EXPECT_LE(outlookWidth, 3 * width + 1e-12);
            EXPECT_LE(width, 3 * outlookWidth + 1e-12);
        }
    }
}

TEST(CliOutlook, BadArgumentsAreRefused)
{
    // All of these are usage errors. They cover zero or non-numeric counts, a negative threshold,
    // an unknown or negative part of an alternative, a reversed rule range, five alternatives, a
    // missing value, an unknown option, and --set without =value.
    const std::vector<std::vector<std::string>> cases = {
        {"outlook", "--runs", "0"},
        {"outlook", "--years", "x"},
        {"outlook", "--threads", "0"},
        {"outlook", "--threshold", "-1"},
        {"outlook", "--alternative", "quota=2,colour=red"},
        {"outlook", "--alternative", "quota=-1"},
        {"outlook", "--alternative", "rule=antler=4-2"},
        {"outlook", "--alternative", "quota=1", "--alternative", "quota=2", "--alternative", "quota=3",
         "--alternative", "quota=4", "--alternative", "quota=5"},
        {"outlook", "--runs"},
        {"outlook", "--frobnicate"},
        {"outlook", "--set", "Trk_density"},
    };
    for (const auto& args : cases) {
        const auto r = cli(args);
        EXPECT_EQ(r.status, ExitUsage) << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
        // Refused arguments write nothing to stdout.
        EXPECT_TRUE(r.out.empty()) << args.back();
    }
}
