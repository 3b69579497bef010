// Population surveys on the data server: `--import-surveys` on both back ends (all or nothing,
// a re-import replaces a survey of the same area, year and method) and the script ravikinv.php.
#include "store/CsvImport.h"
#include "scripts/Scripts.h"
#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace ravik::server;
using ravik::test::TempDir;

namespace {

const std::string Key = "c=tkwjooqio";

class Surveys : public ::testing::TestWithParam<test::Backend>
{
protected:
    void SetUp() override
    {
        test::WriteSmallData(dir.folder());
        RAVIK_NEW_DATABASE(location, GetParam(), dir.folder());
        db = location;
        ASSERT_EQ(test::RunServerCommand({"--db", db, "--import", dir.folder() + "areas.csv", "--import",
                                          dir.folder() + "statistics.csv"}),
                  0);
    }

    // Writes `body` under the surveys header and imports it; the exit status.
    int import(const std::string& body)
    {
        const std::string file = dir.folder() + "inventeringar.csv";
        std::ofstream(file, std::ios::binary) << SurveysCsvHeader << "\r\n" << body;
        return test::RunServerCommand({"--db", db, "--import-surveys", file});
    }

    ScriptReply ask(const std::string& query)
    {
        AreaStore store(db, false);
        QueryParams params;
        std::istringstream in(query);
        for (std::string pair; std::getline(in, pair, '&');) {
            const std::size_t eq = pair.find('=');
            params.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
        }
        return AnswerScript("ravikinv.php", params, ScriptContext{store, 2026});
    }

    std::string answer(int county, int area)
    {
        const ScriptReply r = ask("a=" + std::to_string(county) + "&b=" + std::to_string(area) + "&" + Key);
        EXPECT_EQ(r.status, 200) << r.body;
        return r.body;
    }

    TempDir dir;
    std::string db;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, Surveys, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         test::BackendName);

TEST_P(Surveys, AnImportIsServedByYearAndAReimportReplacesTheSameYearAndMethod)
{
    // Decimal comma or point, the CV as a share or in per cent, an empty method is "annan".
    ASSERT_EQ(import("14;5;2015;7,25;20%;flyginventering\r\n"
                     "14;5;2013;6.5;0,3;\r\n"
                     "\r\n"
                     "14;5;2015;8;0.4;spillningsinventering\r\n"
                     "14;0;2013;5;0,25;annan\r\n"),
              0);
    EXPECT_EQ(answer(14, 5), "2013;6.5;0.3;annan\n2015;7.25;0.2;flyginventering\n2015;8;0.4;spillningsinventering\n");
    EXPECT_EQ(answer(14, 0), "2013;5;0.25;annan\n");
    EXPECT_EQ(answer(14, 7), ""); // an area without surveys

    // A county board corrects one figure and adds a year; the other surveys stay.
    ASSERT_EQ(import("14;5;2015;7,5;15%;flyginventering\n14;5;2016;9;0,2;flyginventering\n"), 0);
    EXPECT_EQ(answer(14, 5), "2013;6.5;0.3;annan\n2015;7.5;0.15;flyginventering\n2015;8;0.4;spillningsinventering\n"
                             "2016;9;0.2;flyginventering\n");
}

TEST_P(Surveys, AFileWithOneBadLineOrAnUnknownAreaImportsNothing)
{
    ASSERT_EQ(import("14;5;2015;7;0,2;flyginventering\n"), 0);
    const std::string before = answer(14, 5);
    for (const char* bad : {"14;5;2016;9;0,2;flyginventering\n14;5;2017;-1;0,2;flyginventering\n", // density
                            "14;5;2016;9;20;flyginventering\n",              // a CV of 20: 20 % needs the "%"
                            "14;5;2016;9;0,2;flyg\n",                        // method
                            "14;5;2016;9;0,2\n",                             // a field short
                            "14;5;2016;9;0,2;flyginventering\n14;8;2016;9;0,2;annan\n", // no such area
                            "14;5;2016;9;0,2;annan\n14;5;2016;10;0,2;annan\n"})         // twice in one file
        EXPECT_EQ(import(bad), 1) << bad;
    EXPECT_EQ(answer(14, 5), before);
    // Another kind of file is not taken as surveys.
    EXPECT_EQ(test::RunServerCommand({"--db", db, "--import-surveys", dir.folder() + "statistics.csv"}), 1);
}

TEST_P(Surveys, BadRequestsAreAnsweredAsTheOtherScriptsAnswerThem)
{
    const struct
    {
        std::string query;
        int status;
    } cases[] = {
        {"a=14&b=5", 400},                       // no key
        {"a=14&b=5&c=tkwjooqiO", 403},           // wrong key
        {"b=5&" + Key, 400},                     // no county
        {"a=27&b=5&" + Key, 400},
        {"a=14&" + Key, 400},                    // no area
        {"a=14&b=100&" + Key, 400},
        {"a=14&b=5,0&" + Key, 400},
        {"a=14&b=5&b=7&" + Key, 400},            // twice
        {"a=14&b=8&" + Key, 404},                // no such area
    };
    for (const auto& c : cases) {
        const ScriptReply r = ask(c.query);
        EXPECT_EQ(r.status, c.status) << c.query << " -> " << r.body;
        EXPECT_EQ(r.body.find('\n'), r.body.size() - 1) << r.body;
    }
}

TEST(SurveysFile, AMalformedLineIsNamedWithItsFileAndLine)
{
    ImportData data;
    std::vector<std::string> errors;
    std::istringstream in(std::string("\xEF\xBB\xBF") + SurveysCsvHeader + "\n14;5;2015;7;0,2;flyginventering\n"
                          + "14;5;2016;9;0,2;flyg\n14;5;2017;9;0:2;annan\n");
    EXPECT_FALSE(ReadDataFile(in, "inv.csv", data, errors, DataFiles::SurveysOnly));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "inv.csv, rad 3: inventeringsmetoden ska vara flyginventering, spillningsinventering eller "
                         "annan: flyg.");
    EXPECT_EQ(errors[1].rfind("inv.csv, rad 4: ", 0), 0u) << errors[1];
    EXPECT_TRUE(data.surveys.empty());
}
