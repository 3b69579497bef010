// ravik-cli estimate --method likelihood with the surveys the data server publishes for the area:
// they pull the estimate towards them, a server without the survey script gives the estimate
// as before, and an unreadable survey answer is a warning.
#include "cli/CliTestSupport.h"
#include "cli/FreshServer.h"
#include "support/FreePort.h"
#include "support/TempDir.h"

#include "areadata/LocalDataServer.h"
#include "areadata/ServerClient.h"
#include "commands/EstimateSurveys.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>

using namespace ravik::cli;
using ravik::PopulationSurvey;
using ravik::SurveyMethod;
using ravik::cli::test::CliResult;
using ravik::cli::test::FreshServer;
using ravik::cli::test::cli;
using ravik::cli::test::jsonValue;

namespace {

// A server in front of another that answers the survey script itself with `surveyStatus` and
// `surveyBody` (a server older than the script answers 404) and hands every other request on.
class SurveyStandIn
{
public:
    SurveyStandIn(const std::string& behind, int surveyStatus, std::string surveyBody) : m_behind(behind)
    {
        m_server.Get("/produktion/(.*)", [this, surveyStatus, surveyBody](const httplib::Request& req,
                                                                         httplib::Response& res) {
            const std::string script = req.matches[1];
            if (script == "ravikinv.php") {
                ++m_surveyAsks;
                res.status = surveyStatus;
                res.set_content(surveyBody, "text/plain; charset=utf-8");
                return;
            }
            std::string query;
            for (const auto& [name, value] : req.params)
                query += (query.empty() ? "" : "&") + name + "=" + value;
            res.set_content(m_behind.ServerGet(script, query), "text/plain; charset=utf-8");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SurveyStandIn()
    {
        m_server.stop();
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/produktion/"; }
    int surveyAsks() const { return m_surveyAsks; }

private:
    ravik::ServerClient m_behind;
    httplib::Server m_server;
    int m_port = 0;
    std::atomic<int> m_surveyAsks{0};
    std::thread m_thread;
};

CliResult likelihood(const std::string& area, const std::string& url, std::vector<std::string> more = {})
{
    std::vector<std::string> args{"estimate", "--area", area, "--server", url, "--method", "likelihood", "--threads",
                                  "2", "--json"};
    args.insert(args.end(), more.begin(), more.end());
    return cli(args);
}

// The JSON without its timings, which differ from run to run.
std::string withoutTimes(const std::string& json)
{
    return std::regex_replace(json, std::regex("\"(wall_s|cpu_s)\": [-0-9.eE+]+"), "");
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(CliEstimateSurveys, TheServersSurveysAtTheTruthPullTheEstimateTowardsIt)
{
    // Area 14/2 of the seed data: its winter density of 2025 was 14.814 (ground_truth.csv); its
    // harvest and observations alone put it near 16.7 with the window's replay, near 16.1 with the
    // likelihood's own, which leaves the surveys less to pull.
    FreshServer s;
    ASSERT_TRUE(s.importSurveys("14;2;2024;14,560;10%;flyginventering\n14;2;2025;14,814;10%;flyginventering\n"));
    const double truth = 14.814;

    for (const auto& [replay, pulled] : {std::pair{"window", 0.7}, {"deterministic", 0.8}}) {
        const CliResult without = likelihood("14/2", s.url, {"--no-server-surveys", "--replay", replay});
        const CliResult with = likelihood("14/2", s.url, {"--replay", replay});
        ASSERT_EQ(without.status, ExitOk) << without.err;
        ASSERT_EQ(with.status, ExitOk) << with.err;
        EXPECT_NE(without.out.find("\"surveys\": []"), std::string::npos);
        EXPECT_EQ(count(with.out, "\"source\": \"dataserver\""), 2u) << with.out;
        EXPECT_EQ(count(with.out, "\"used\": true"), 2u);
        const double before = std::fabs(jsonValue(without.out, "WinterDensity") - truth);
        const double after = std::fabs(jsonValue(with.out, "WinterDensity") - truth);
        EXPECT_LT(after, pulled * before) << replay << ": without " << before << ", with " << after;
        EXPECT_EQ(with.err, "");
    }
}

TEST(CliEstimateSurveys, AServerWithoutTheScriptGivesTheEstimateAsBeforeAndAnUnreadableAnswerIsAWarning)
{
    FreshServer s;
    SurveyStandIn old(s.url, 404, "Skriptet finns inte.\n");
    SurveyStandIn broken(s.url, 200, "2020;9,5\n");

    const CliResult direct = likelihood("1/1", s.url);
    const CliResult fromOld = likelihood("1/1", old.url());
    const CliResult fromBroken = likelihood("1/1", broken.url());
    for (const CliResult* r : {&direct, &fromOld, &fromBroken})
        ASSERT_EQ(r->status, ExitOk) << r->err;
    EXPECT_NE(direct.out.find("\"surveys\": []"), std::string::npos);
    EXPECT_EQ(withoutTimes(fromOld.out), withoutTimes(direct.out));
    EXPECT_EQ(withoutTimes(fromBroken.out), withoutTimes(direct.out));
    EXPECT_EQ(fromOld.err, "");
    EXPECT_EQ(fromBroken.err.rfind("Varning: Inventeringarna från dataservern gick inte att läsa (rad 1", 0), 0u)
        << fromBroken.err;
    // The import asks for the surveys, and the estimate takes its answer.
    EXPECT_EQ(broken.surveyAsks(), 1);
}

TEST(CliEstimateSurveys, ASurveyOnTheCommandLineReplacesTheServersOfTheSameYearAndMethod)
{
    const std::vector<PopulationSurvey> server{{2019, 9, 0.2, SurveyMethod::Aerial},
                                               {2020, 10, 0.2, SurveyMethod::Aerial},
                                               {2020, 11, 0.3, SurveyMethod::PelletGroup}};
    const SourcedSurveys combined = CombineSurveys(server, {{2020, 12, 0.1, SurveyMethod::Aerial}});
    ASSERT_EQ(combined.surveys.size(), 3u);
    EXPECT_EQ(combined.surveys[0].year, 2019);
    EXPECT_EQ(combined.surveys[1].method, SurveyMethod::PelletGroup); // another method stays
    EXPECT_EQ(combined.surveys[2].density, 12);                        // the command line's, last
    EXPECT_EQ(combined.sources, (std::vector<SurveySource>{SurveySource::DataServer, SurveySource::DataServer,
                                                           SurveySource::CommandLine}));
}
