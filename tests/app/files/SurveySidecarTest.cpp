/*
 * Checks that saving an area file also writes a ".inv" sidecar beside it, holding the survey rows
 * and then a names line, while the area file's own bytes stay the same with or without surveys.
 * Opening that area file in another session reads the sidecar back into the survey table as the
 * user's own rows. A sidecar that can't be read is reported, kept aside under ".oläslig", and the
 * area still opens with an empty table. The helpers read a file whole and turn each survey table
 * row into a "year method source" string.
 */
#include "app/area/SurveyTableEdit.h"
#include "app/files/AreaFiles.h"
#include "app/state/Workspace.h"
#include "storage/SurveyFile.h"
#include "support/AreaSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ravik;
using ravik::test::AreaSession;

namespace {

// Reads in binary mode so the bytes, line endings included, are compared exactly as they were
// written.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Despite its name, each string holds the row's year, method and source, so a change to any of
// them shows up.
std::vector<std::string> years(const Workspace& ws)
{
    std::vector<std::string> out;
    for (const SurveyRowText& r : ws.view.areaPage.surveys)
        out.push_back(r.year + " " + r.method + " " + r.source);
    return out;
}

} // namespace

TEST(SurveySidecar, SavedBesideTheAreaFileWhichStaysAsItWasAndOpenedWithIt)
{
    AreaSession s;
    Workspace& ws = s.ws();
    // This row is given to the server before the area is chosen, so it lands in the server part of
    // the table rather than the user's own part.
    s.server.surveys = "2014;12;0.3;annan\n";
    s.choose();
    s.runTimers();
    // The sidecar text below shows how this entry is stored: "10,5" as 10.5, "20 %" as 0.2 and
    // Aerial as "flyginventering", after the server's 2014 row.
    ASSERT_TRUE(AddSurvey(ws, {"2016", "10,5", "20 %", SurveyMethod::Aerial}));
    test::TempDir dir;
    const std::string with = dir.folder() + "Med.omr", without = dir.folder() + "Utan.omr";
    ASSERT_TRUE(SaveAreaFileOf(ws, with));
    const std::string names = "#område;Stockholms län;Testområdet\n"; // the whole names beside the surveys
    EXPECT_EQ(readText(dir.folder() + "Med.inv"), "2014;12;0.3;annan\n2016;10.5;0.2;flyginventering\n" + names);
    // No ".tmp" file is left behind after a successful save.
    EXPECT_FALSE(std::filesystem::exists(dir.folder() + "Med.inv.tmp"));

    // The area file holds the same bytes with and without surveys.
    const SurveyTableState kept = ws.surveys;
    // Both parts are cleared so this save has no surveys at all; the sidecar is still written,
    // holding only the names line.
    ws.surveys.own.clear();
    ws.surveys.server.clear();
    ASSERT_TRUE(SaveAreaFileOf(ws, without));
    EXPECT_EQ(readText(dir.folder() + "Utan.inv"), names);
    EXPECT_EQ(readText(with), readText(without));
    // Puts the table back as it was, so only the two saves differed in surveys.
    ws.surveys = kept;

    // Opened in another session: the sidecar's surveys are the table, as the user's own.
    AreaSession other;
    ASSERT_TRUE(OpenAreaFile(other.ws(), with));
    // Both rows come back with source "Egen", including the 2014 row that came from the server in
    // the first session.
    EXPECT_EQ(years(other.ws()), (std::vector<std::string>{"2014 annan Egen", "2016 flyginventering Egen"}));
    other.runTimers();
    EXPECT_EQ(years(other.ws()).size(), 2u) << "the replay after the opening keeps them";
    EXPECT_TRUE(other.t.host.messages().empty());

    // Saved again without surveys: the stale surveys go.
    other.ws().surveys.own.clear();
    ASSERT_TRUE(SaveAreaFileOf(other.ws(), with));
    // The sidecar is rewritten with only the names line, so the old rows are gone when the file is
    // opened again.
    EXPECT_EQ(readText(dir.folder() + "Med.inv"), names);
    AreaSession third;
    ASSERT_TRUE(OpenAreaFile(third.ws(), with));
    EXPECT_TRUE(years(third.ws()).empty());
}

TEST(SurveySidecar, ACorruptSidecarIsToldSetAsideAndTheAreaOpensWithoutSurveys)
{
    AreaSession s;
    s.choose();
    s.runTimers();
    test::TempDir dir;
    const std::string path = dir.folder() + "Område.omr";
    ASSERT_TRUE(SaveAreaFileOf(s.ws(), path));
    // The second row's method "helikopter" is rejected, and the whole sidecar is dropped, not just
    // that row, as the empty table below shows.
    std::ofstream(dir.folder() + "Område.inv") << "2016;10.5;0.2;flyginventering\n2017;9;0.2;helikopter\n";

    AreaSession other;
    ASSERT_TRUE(OpenAreaFile(other.ws(), path));
    EXPECT_TRUE(other.ws().model.AreaLoaded);
    EXPECT_TRUE(years(other.ws()).empty());
    ASSERT_EQ(other.t.host.messages().size(), 1u);
    const std::string told = other.t.host.messages()[0].text;
    EXPECT_NE(told.find("Område.inv gick inte att läsa (rad 2: inventeringsmetoden ska vara"), std::string::npos) << told;
    EXPECT_NE(told.find("Område.inv.oläslig"), std::string::npos) << told;
    // The unreadable sidecar's content is kept unchanged under the ".oläslig" name that the
    // message points to.
    EXPECT_EQ(readText(dir.folder() + "Område.inv.oläslig"),
              "2016;10.5;0.2;flyginventering\n2017;9;0.2;helikopter\n");
}
