// ravik-cli outlook --area against the bundled server: the area is imported and estimated once,
// and the futures start from the estimate with its ±.
#include "cli/CliTestSupport.h"
#include "support/FreePort.h"
#include "support/TempDir.h"

#include "areadata/LocalDataServer.h"

#include <gtest/gtest.h>

#include <regex>

using namespace ravik::cli;
using ravik::cli::test::CliResult;
using ravik::cli::test::cli;
using ravik::cli::test::jsonValue;

namespace {

// Removes the wall-clock and CPU timing keys with their values, so the JSON of two runs can be
// compared for equality. The commas around them stay, and both sides lose the same text.
std::string withoutTimes(const std::string& json)
{
    return std::regex_replace(json, std::regex("\"(wall_s|cpu_s)\": [-0-9.eE+]+"), "");
}

// The median harvest of the first season of each alternative.
std::vector<double> firstHarvests(const std::string& json)
{
    // The lazy .*? reaches the nearest HarvestTotal after each first-season entry, and [^}]* keeps
    // the p50 inside that quantity's object. This gives one match per alternative, in the order of
    // the output.
    const std::regex first("\"year\": 1, .*?\"HarvestTotal\": \\{[^}]*\"p50\": ([-0-9.eE+]+)");
    std::vector<double> out;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), first); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod((*it)[1]));
    return out;
}

} // namespace

TEST(CliOutlookArea, StartsFromTheEstimateAndIsTheSameOnAnyNumberOfThreads)
{
    ravik::test::TempDir data;
    // A free loopback port, so the server does not clash with other tests; it keeps its data in
    // the temporary folder.
    const std::string url = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    ravik::LocalDataServer server;
    ASSERT_EQ(server.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, data.path().string()),
              ravik::LocalDataServer::Outcome::Started);

    // Each estimate stores its calibration on the server and the next one starts from it; after
    // a few runs the area's estimate repeats, and the outlook starts from that stored state.
    CliResult estimate = cli({"estimate", "--area", "1/1", "--server", url, "--json"});
    // At most nine estimates in all. The loop stops once two runs in a row agree apart from
    // timings, and the last one is kept either way.
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(estimate.status, ExitOk) << estimate.err;
        CliResult again = cli({"estimate", "--area", "1/1", "--server", url, "--json"});
        const bool same = withoutTimes(again.out) == withoutTimes(estimate.out);
        estimate = std::move(again);
        if (same)
            break;
    }
    ASSERT_EQ(estimate.status, ExitOk) << estimate.err;

    const std::vector<std::string> args{"outlook", "--area", "1/1", "--server", url, "--runs", "6", "--years", "2",
                                        "--json", "--alternative", "quota=2,rule=antler=2-4", "--alternative",
                                        "quota=6"};
    // The same arguments, with only the thread count changed; once timings are removed the two
    // outputs must match exactly.
    auto one = args, two = args;
    one.insert(one.end(), {"--threads", "1"});
    two.insert(two.end(), {"--threads", "2"});
    const CliResult a = cli(one), b = cli(two);
    ASSERT_EQ(a.status, ExitOk) << a.err;
    ASSERT_EQ(b.status, ExitOk) << b.err;
    EXPECT_EQ(withoutTimes(a.out), withoutTimes(b.out));

    // The start block is found first, and its values are read from the text after it, not from
    // earlier parts of the output.
    const std::size_t start = a.out.find("\"start\": {\"name\": \"Norrtälje Norra\", \"start_year\": 2013");
    ASSERT_NE(start, std::string::npos) << a.out.substr(0, 2000);
    for (const char* name : {"WinterDensity", "DensitySpread"})
        EXPECT_EQ(jsonValue(a.out.substr(start), name), jsonValue(estimate.out, name)) << name;
    EXPECT_GT(jsonValue(estimate.out, "DensitySpread"), 0.2);
    EXPECT_EQ(jsonValue(a.out, "start_density"), jsonValue(estimate.out, "WinterDensity"));
    // Each alternative's quota is hunted after the replay, and the futures' starts are spread.
    const auto harvests = firstHarvests(a.out);
    ASSERT_EQ(harvests.size(), 2u);
    // The second alternative hunts a quota of 6 against 2 for the first, so its median harvest in
    // the first season must be more than double.
    EXPECT_GT(harvests[1], 2 * harvests[0]);
    // The 2.5–97.5 % band of the first WinterDensity in the output; a width over 0.5 shows that
    // the futures do not all start from one density.
    const std::regex band("\"WinterDensity\": \\{\"p2.5\": ([-0-9.eE+]+), \"p10\": [^,]+, \"p50\": [^,]+, \"p90\": "
                          "[^,]+, \"p97.5\": ([-0-9.eE+]+)\\}");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(a.out, m, band));
    EXPECT_GT(std::stod(m[2]) - std::stod(m[1]), 0.5);

    // After the replay of a later start year the rules table still counts seasons as history;
    // the futures are past it, and a rule asked for is hunted by.
    const CliResult later = cli({"outlook", "--area", "1/1", "--server", url, "--start-year", "2015", "--runs", "2",
                                 "--years", "1", "--json", "--alternative", "quota=2", "--alternative",
                                 "quota=2,rule=cow=1-21"});
    ASSERT_EQ(later.status, ExitOk) << later.err;
    EXPECT_NE(later.out.find("\"start_year\": 2015"), std::string::npos);
    const auto spared = firstHarvests(later.out);
    ASSERT_EQ(spared.size(), 2u);
    // Both alternatives have quota 2. Adding the cow rule must lower the median harvest of the
    // first season.
    EXPECT_LT(spared[1], spared[0]) << "no cows shot";

    // From Ravik's likelihood estimate: the ± comes from its 95 % interval.
    const CliResult likelihood = cli({"outlook", "--area", "1/1", "--server", url, "--method", "likelihood", "--runs",
                                      "2", "--years", "1", "--json"});
    ASSERT_EQ(likelihood.status, ExitOk) << likelihood.err;
    EXPECT_NE(likelihood.out.find("\"method\": \"likelihood\""), std::string::npos);
    EXPECT_GT(jsonValue(likelihood.out, "DensitySpread"), 0);
    // The spread must differ from the classic estimate's, so it comes from the likelihood's
    // interval.
    EXPECT_NE(jsonValue(likelihood.out, "DensitySpread"), jsonValue(estimate.out, "DensitySpread"));

    // An area the server does not hold is a runtime failure: ExitFailure, with nothing on stdout.
    const CliResult missing = cli({"outlook", "--area", "1/99", "--server", url, "--runs", "2", "--years", "1"});
    EXPECT_EQ(missing.status, ExitFailure);
    EXPECT_NE(missing.err.find("Fel uppstod då ett område skulle läsas in."), std::string::npos) << missing.err;
    EXPECT_TRUE(missing.out.empty());
    // A start year outside the area's data is a usage error instead.
    const CliResult noYear = cli({"outlook", "--area", "1/1", "--server", url, "--start-year", "2012"});
    EXPECT_EQ(noYear.status, ExitUsage);
    EXPECT_NE(noYear.err.find("Startåret 2012 finns inte"), std::string::npos) << noYear.err;
}

TEST(CliOutlookArea, NoServerAndBadArguments)
{
    // The port was free, but no server was started on it, so the connection fails and gives
    // ExitFailure, not a usage error.
    const std::string closed = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    const CliResult r = cli({"outlook", "--area", "1/0", "--server", closed, "--runs", "2", "--years", "1"});
    EXPECT_EQ(r.status, ExitFailure);
    EXPECT_FALSE(r.err.empty());
    EXPECT_TRUE(r.out.empty());

    // Each of these must end in ExitUsage with a message on stderr: area codes the command
    // rejects, options without the --area they need, a non-numeric start year, --set, and an
    // unknown method.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"outlook", "--area", "x/0"},
             {"outlook", "--area", "27/0"},
             {"outlook", "--area", "2/0"},
             {"outlook", "--server", closed},
             {"outlook", "--start-year", "2015"},
             {"outlook", "--area", "1/0", "--start-year", "tjugo"},
             {"outlook", "--area", "1/0", "--set", "Trk_density=150"},
             {"outlook", "--method", "likelihood"},
             {"outlook", "--area", "1/0", "--method", "bayes"}}) {
        const CliResult bad = cli(args);
        EXPECT_EQ(bad.status, ExitUsage) << args.back();
        EXPECT_FALSE(bad.err.empty()) << args.back();
    }
}
