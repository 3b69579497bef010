/*
 * Tests the survey table of an area. ParseSurveyEntry reads a year, a density and a CV given as a
 * share, a per cent or a 95 % interval, and refuses bad fields with a message that names them.
 * AddSurvey and RemoveSurvey edit the user's own surveys, keep them in a file in the user's folder
 * keyed by county and area, and merge them with the server's surveys. A user's survey of the same
 * year and method hides the server's. rowTexts and storedFile read back the shown table and the
 * kept file.
 */
#include "app/area/SurveyEntry.h"
#include "app/area/SurveyTableEdit.h"
#include "app/state/SurveyTable.h"
#include "app/state/Workspace.h"
#include "storage/SurveyFile.h"

#include "support/AreaSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace ravik;
using ravik::test::AreaSession;

namespace {

// Joins the five shown fields of each row with spaces, which makes whole rows comparable.
std::vector<std::string> rowTexts(const Workspace& ws)
{
    std::vector<std::string> rows;
    for (const SurveyRowText& r : ws.view.areaPage.surveys)
        rows.push_back(r.year + " " + r.density + " " + r.cv + " " + r.method + " " + r.source);
    return rows;
}

// Reads the whole kept file; a missing file leaves the stream failed, which gives an empty string.
std::string storedFile(const Workspace& ws)
{
    std::ifstream in(StoredSurveysPath(ws.paths, ws.area.AreaHeader.CountyCode, ws.area.AreaHeader.AreaNumber));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(SurveyTable, AnEntryIsReadWithItsCvOrIntervalOrRefusedNamingTheField)
{
    // The interval's CV, shared by the three spellings of 7 to 12 below.
    const double intervalCv = CvOfInterval95(7, 12);
    const struct
    {
        SurveyEntry entry;
        double cv;
    } good[] = {
        {{"2020", "9,5", "20 %", SurveyMethod::Aerial}, 0.2},
        {{" 2020 ", "9.5", "0,2", SurveyMethod::PelletGroup}, 0.2},
        {{"2020", "9,5", "12,5%", SurveyMethod::Other}, 0.125},
        {{"2020", "9", "7–12", SurveyMethod::Aerial}, intervalCv},
        {{"2020", "9", "7 - 12", SurveyMethod::Aerial}, intervalCv},
        {{"2020", "9", "7,0—12,0", SurveyMethod::Aerial}, intervalCv},
    };
    for (const auto& c : good) {
        std::string error;
        const std::optional<PopulationSurvey> s = ParseSurveyEntry(c.entry, error);
        ASSERT_TRUE(s) << c.entry.spread << ": " << error;
        EXPECT_EQ(s->year, 2020);
        EXPECT_NEAR(s->cv, c.cv, 1e-12) << c.entry.spread;
        EXPECT_EQ(s->method, c.entry.method);
    }
    // The interval's CV gives back the interval (log-normal, 95 %).
    const auto [low, high] = SurveyInterval95({2020, std::sqrt(7.0 * 12.0), intervalCv, SurveyMethod::Aerial});
    EXPECT_NEAR(low, 7, 1e-9);
    EXPECT_NEAR(high, 12, 1e-9);

    const struct
    {
        SurveyEntry entry;
        const char* says;
    } bad[] = {
        {{"", "9", "0,2"}, "Ange inventeringens år"},
        {{"2020", " ", "0,2"}, "Ange inventeringens täthet"},
        {{"2020", "9", ""}, "Ange inventeringens osäkerhet"},
        {{"tjugo", "9", "0,2"}, "Inventeringens år ska vara ett årtal: tjugo"},
        {{"1850", "9", "0,2"}, "Inventeringens år ska vara ett årtal: 1850"},
        {{"2020", "0", "0,2"}, "Inventeringens täthet ska vara ett tal över 0"},
        {{"2020", "nio", "7–12"}, "Inventeringens täthet ska vara ett tal över 0"},
        {{"2020", "9", "20"}, "Inventeringens CV ska vara en andel över 0 eller ett 95 %-intervall"},
        {{"2020", "9", "-0,2"}, "Inventeringens CV ska vara en andel över 0 eller ett 95 %-intervall"},
        {{"2020", "9", "250 %"}, "Inventeringens CV är för stort"},
        {{"2020", "9", "12–7"}, "95 %-intervall ska vara två tal över 0, det lägre först"},
        {{"2020", "9", "0–12"}, "95 %-intervall ska vara två tal över 0"},
        {{"2020", "9", "3–5"}, "täthet ska ligga inom dess 95 %-intervall"},
        {{"2020", "9:1", "0,2"}, "utan kolon"},
    };
    for (const auto& c : bad) {
        std::string error;
        // A refusal returns an empty optional and puts into error a text that contains the
        // expected phrase.
        EXPECT_FALSE(ParseSurveyEntry(c.entry, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(SurveyTable, AddReplacesTheSameYearAndMethodRefusesBadEntriesAndRemoves)
{
    AreaSession s;
    Workspace& ws = s.ws();
    // Before any area is chosen, a survey is refused with a message, and the table is disabled.
    EXPECT_FALSE(AddSurvey(ws, {"2016", "10", "0,2", SurveyMethod::Aerial}));
    ASSERT_EQ(s.t.host.messages().size(), 1u);
    EXPECT_NE(s.t.host.messages()[0].text.find("Välj eller öppna ett område"), std::string::npos);
    EXPECT_FALSE(ws.view.areaPage.surveysEnabled);

    s.choose();
    s.t.host.clear();
    EXPECT_TRUE(ws.view.areaPage.surveysEnabled);
    EXPECT_TRUE(AddSurvey(ws, {"2018", "9,5", "7–12", SurveyMethod::PelletGroup}));
    EXPECT_TRUE(AddSurvey(ws, {"2016", "10", "20 %", SurveyMethod::Aerial}));
    EXPECT_TRUE(AddSurvey(ws, {"2016", "11", "0,1", SurveyMethod::Aerial})); // replaces 2016's aerial count
    // A CV of 0,1 shows as 10 %. The 7–12 interval's CV shows rounded as 14 %.
    EXPECT_EQ(rowTexts(ws), (std::vector<std::string>{"2016 11,0 10 % flyginventering Egen",
                                                      "2018 9,5 14 % spillningsinventering Egen"}));
    ASSERT_EQ(ws.surveys.own.size(), 2u);
    // The file holds the user's own surveys in year order, with dot decimals; the interval's CV is
    // stored at full precision, beginning 0.13.
    EXPECT_EQ(storedFile(ws), "2016;11;0.1;flyginventering\n" + SurveyAnswerLine(ws.surveys.own[1]) + "\n");
    EXPECT_EQ(SurveyAnswerLine(ws.surveys.own[1]).rfind("2018;9.5;0.13", 0), 0u);

    // A bad entry, or a year outside the area's data and the coming seasons: told with the
    // range, nothing stored, nothing kept.
    const std::string before = storedFile(ws);
    // The range runs from the first year record to the season after CurrentYear.
    const auto [first, last] = SurveyYearRange(ws);
    EXPECT_EQ(first, ws.area.AreaYears[1].year);
    EXPECT_EQ(last, ws.CurrentYear + 1);
    const std::string range = "Inventeringens år ska vara " + std::to_string(first) + " till " + std::to_string(last);
    const struct
    {
        std::string year, cv, says;
    } refused[] = {{"2019", "20", "CV"}, {"2090", "0,2", range + ": områdets data och de kommande säsongerna. 2090"},
                   {std::to_string(first - 1), "0,2", range}, {std::to_string(last + 1), "0,2", range}};
    for (const auto& [year, cv, says] : refused) {
        s.t.host.clear();
        EXPECT_FALSE(AddSurvey(ws, {year, "9", cv, SurveyMethod::Aerial})) << year;
        ASSERT_EQ(s.t.host.messages().size(), 1u);
        EXPECT_EQ(s.t.host.messages()[0].caption, SurveyMessageCaption);
        EXPECT_NE(s.t.host.messages()[0].text.find(says), std::string::npos) << s.t.host.messages()[0].text;
        EXPECT_EQ(ws.surveys.own.size(), 2u);
        EXPECT_EQ(storedFile(ws), before);
    }
    EXPECT_TRUE(AddSurvey(ws, {std::to_string(last), "9", "0,2", SurveyMethod::Aerial}));
    // The entry for the last year is the third row, so index 2 removes it.
    RemoveSurvey(ws, 2);

    // An index with no row is ignored.
    RemoveSurvey(ws, 5); // no such row
    RemoveSurvey(ws, 0);
    EXPECT_EQ(rowTexts(ws), (std::vector<std::string>{"2018 9,5 14 % spillningsinventering Egen"}));
    RemoveSurvey(ws, 0);
    EXPECT_TRUE(rowTexts(ws).empty());
    // Removing the last row deletes the kept file.
    EXPECT_FALSE(std::filesystem::exists(
        StoredSurveysPath(ws.paths, ws.area.AreaHeader.CountyCode, ws.area.AreaHeader.AreaNumber)));
}

TEST(SurveyTable, TheUsersSurveysOfAnAreaComeBackAtTheNextSessionsImport)
{
    AreaSession first;
    first.choose();
    ASSERT_TRUE(AddSurvey(first.ws(), {"2017", "8", "25 %", SurveyMethod::Aerial}));
    // The program folder takes files here, yet the surveys are the user's own.
    const TPaths& paths = first.ws().paths;
    ASSERT_TRUE(paths.Writegrants);
    // The file goes under Userdata even though the program folder grants writing.
    EXPECT_TRUE(std::filesystem::exists(paths.Userdata + "Inventeringar/1-7.inv"));
    EXPECT_NE(paths.Userdata, paths.Exefile);
    EXPECT_FALSE(std::filesystem::exists(paths.Exefile + "Inventeringar"));

    // The next session, with the same user's folder.
    AreaSession next;
    // The new session shares the first one's user folder, so the kept file is found at import.
    next.ws().paths.Userdata = first.ws().paths.Userdata;
    EXPECT_TRUE(next.ws().view.areaPage.surveys.empty());
    next.choose();
    EXPECT_EQ(rowTexts(next.ws()), (std::vector<std::string>{"2017 8,0 25 % flyginventering Egen"}));
    EXPECT_TRUE(next.t.host.messages().empty());

    // Another initialisation without an area empties the table.
    ShowNoArea(next.ws());
    EXPECT_TRUE(next.ws().view.areaPage.surveys.empty());
    EXPECT_TRUE(next.ws().surveys.own.empty());
}

TEST(SurveyTable, AnUnreadableKeptFileIsToldAndSetAsideAndTheAreaImportsWithoutIt)
{
    AreaSession s;
    s.choose();
    const std::string path =
        StoredSurveysPath(s.ws().paths, s.ws().area.AreaHeader.CountyCode, s.ws().area.AreaHeader.AreaNumber);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "2017;8;0.25;flyginventering\nförstörd rad\n";
    s.t.host.clear();
    // The second import reads the damaged file.
    s.choose();
    EXPECT_TRUE(s.ws().model.AreaLoaded);
    EXPECT_TRUE(s.ws().view.areaPage.surveys.empty());
    ASSERT_EQ(s.t.host.messages().size(), 1u);
    EXPECT_NE(s.t.host.messages()[0].text.find("gick inte att läsa (rad 2"), std::string::npos)
        << s.t.host.messages()[0].text;
    // The damaged file is renamed, not deleted, so the next import does not meet it again.
    EXPECT_TRUE(std::filesystem::exists(path + ".oläslig"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SurveyTable, TheServersSurveysComeWithTheAreaAndTheUsersOwnOfTheSameYearAndMethodWin)
{
    AreaSession s;
    Workspace& ws = s.ws();
    s.server.surveys = "2016;11.5;0.2;flyginventering\n2018;9;0.3;spillningsinventering\n";
    s.choose();
    EXPECT_EQ(rowTexts(ws), (std::vector<std::string>{"2016 11,5 20 % flyginventering Dataserver",
                                                      "2018 9,0 30 % spillningsinventering Dataserver"}));
    // Rows from the server are labelled Dataserver and flagged fromServer.
    EXPECT_TRUE(ws.view.areaPage.surveys[0].fromServer);

    ASSERT_TRUE(AddSurvey(ws, {"2016", "10", "0,15", SurveyMethod::Aerial}));
    ASSERT_TRUE(AddSurvey(ws, {"2018", "8", "0,2", SurveyMethod::Aerial})); // another method: both stay
    EXPECT_EQ(rowTexts(ws), (std::vector<std::string>{"2016 10,0 15 % flyginventering Egen",
                                                      "2018 8,0 20 % flyginventering Egen",
                                                      "2018 9,0 30 % spillningsinventering Dataserver"}));
    // Only the user's own are kept; the server's come with every import.
    EXPECT_EQ(storedFile(ws), "2016;10;0.15;flyginventering\n2018;8;0.2;flyginventering\n");
    // The estimate takes the table as it shows.
    EXPECT_EQ(TableSurveys(ws.surveys).size(), 3u);

    // Removing the user's own brings back the server's it hid; the server's row goes for the session.
    RemoveSurvey(ws, 0);
    EXPECT_EQ(rowTexts(ws).front(), "2016 11,5 20 % flyginventering Dataserver");
    RemoveSurvey(ws, 0);
    // The second removal takes away the server's 2016 row for this session only, and the kept file
    // is unchanged.
    EXPECT_EQ(ws.surveys.server.size(), 1u);
    EXPECT_EQ(storedFile(ws), "2018;8;0.2;flyginventering\n");

    // The next import of the area: the user's own from the working folder, the server's anew.
    s.choose();
    // Three rows again: the user's 2018 aerial survey from the file, and both of the server's
    // surveys.
    EXPECT_EQ(rowTexts(ws).size(), 3u);
    EXPECT_TRUE(s.t.host.messages().empty());
}

TEST(SurveyTable, AnUnreadableServerAnswerIsToldOnceAndTheAreaStillLoads)
{
    AreaSession s;
    s.server.surveys = "2016;11.5;0.2;flyginventering\nInternal Server Error\n";
    s.choose();
    EXPECT_TRUE(s.ws().model.AreaLoaded);
    EXPECT_TRUE(s.ws().view.areaPage.surveys.empty());
    ASSERT_EQ(s.t.host.messages().size(), 1u);
    EXPECT_EQ(s.t.host.messages()[0].text, "Inventeringarna från dataservern gick inte att läsa (rad 2: raden ska vara "
                                           "ÅR;TÄTHET;CV;METOD). Området läses in utan länsstyrelsens inventeringar.");
    // Runs the timers so that the area is left settled before it is chosen again.
    s.runTimers();
    s.choose();
    EXPECT_EQ(s.t.host.messages().size(), 1u) << "the same fault of the same area is not told again";
    EXPECT_TRUE(s.ws().model.AreaLoaded);
}
