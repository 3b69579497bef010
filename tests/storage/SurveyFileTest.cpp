/*
 * Tests how population surveys are kept in a text file beside an area file. The tests cover path
 * derivation, writing one "year;density;cv;method" line per survey with notes as "#" lines, and
 * reading them back. They also check the result codes for a missing or unreadable file, and that a
 * read failure leaves the caller's list untouched. A file that cannot be read can be renamed aside
 * without overwriting an earlier one.
 */
#include "storage/SurveyFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ravik;

namespace {

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(SurveyFile, SidecarAndUserFolderPaths)
{
    EXPECT_EQ(SurveySidecarPath("/data/Norrtälje.omr"), "/data/Norrtälje.inv");
    // A dot inside a folder name is not an extension, so ".inv" is appended to the bare file name.
    EXPECT_EQ(SurveySidecarPath("/data/v1.2/Område"), "/data/v1.2/Område.inv");
    // Only the last extension is replaced.
    EXPECT_EQ(SurveySidecarPath("a.b.omr"), "a.b.inv");
    TPaths paths;
    paths.Appdata = "/opt/ravik/"; // a program folder that takes files is not the user's
    // A program folder alone gives an empty path.
    EXPECT_EQ(StoredSurveysPath(paths, 1, 4), "") << "no user data folder: nothing kept";
    paths.Userdata = "/home/x/.local/share/ravik/";
    // The two numbers become the file name "14-5.inv" inside an "Inventeringar" folder under the
    // user data folder.
    EXPECT_EQ(StoredSurveysPath(paths, 14, 5), "/home/x/.local/share/ravik/Inventeringar/14-5.inv");
}

TEST(SurveyFile, WritesOneAnswerLineASurveyAndReadsThemBack)
{
    test::TempDir dir;
    const std::string path = dir.folder() + "Inventeringar/1-2.inv"; // the folder is made
    const std::vector<PopulationSurvey> surveys = {{2016, 10.5, 0.2, SurveyMethod::Aerial},
                                                   {2021, 8.25, 0.135, SurveyMethod::PelletGroup}};
    ASSERT_TRUE(WriteSurveyFile(path, surveys));
    // Numbers are written in their shortest form, and each method is written as a word.
    EXPECT_EQ(readText(path), "2016;10.5;0.2;flyginventering\n2021;8.25;0.135;spillningsinventering\n");
    // No ".tmp" file is left after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    std::vector<PopulationSurvey> back;
    std::string error;
    ASSERT_EQ(ReadSurveyFile(path, back, error), SurveyFileResult::Read);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].year, 2021);
    EXPECT_DOUBLE_EQ(back[1].density, 8.25);
    EXPECT_DOUBLE_EQ(back[1].cv, 0.135);
    EXPECT_EQ(back[1].method, SurveyMethod::PelletGroup);

    // Notes follow the surveys as "#" lines and come back apart from them, with or without surveys.
    for (const auto& kept : {surveys, std::vector<PopulationSurvey>{}}) {
        ASSERT_TRUE(WriteSurveyFile(path, kept, {"område;Östergötlands län;Motala", "skattning;1;2"}));
        std::vector<std::string> notes;
        back.clear();
        ASSERT_EQ(ReadSurveyFile(path, back, error, &notes), SurveyFileResult::Read) << error;
        EXPECT_EQ(back.size(), kept.size());
        EXPECT_EQ(notes, (std::vector<std::string>{"område;Östergötlands län;Motala", "skattning;1;2"}));
    }
    writeText(path, "#a\r\n2016;tio;0.2;flyginventering\n");
    EXPECT_EQ(ReadSurveyFile(path, back, error), SurveyFileResult::Unreadable);
    EXPECT_NE(error.find("(rad 2:"), std::string::npos) << "a survey line keeps its number: " << error;

    // No survey: the file goes, and a missing file is no survey and no error.
    ASSERT_TRUE(WriteSurveyFile(path, {}));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(WriteSurveyFile(path, {})) << "nothing to remove is no failure";
    back = surveys;
    // Missing leaves the caller's list as it was: two surveys.
    EXPECT_EQ(ReadSurveyFile(path, back, error), SurveyFileResult::Missing);
    EXPECT_EQ(back.size(), 2u);
}

TEST(SurveyFile, AnUnreadableFileIsNamedWithItsLineTakenNotAtAllAndSetAside)
{
    test::TempDir dir;
    const std::string path = dir.folder() + "Område.inv";
    writeText(path, "2016;10.5;0.2;flyginventering\n2017;tio;0.2;annan\n");
    std::vector<PopulationSurvey> surveys = {{2000, 5, 0.1, SurveyMethod::Other}};
    std::string error;
    ASSERT_EQ(ReadSurveyFile(path, surveys, error), SurveyFileResult::Unreadable);
    // The bad second line rejects the good first line as well, and the list keeps its earlier
    // entry.
    ASSERT_EQ(surveys.size(), 1u) << "all or nothing";
    EXPECT_EQ(surveys[0].year, 2000);
    EXPECT_NE(error.find("Inventeringsfilen " + path + " gick inte att läsa (rad 2: inventeringens täthet"),
              std::string::npos)
        << error;
    EXPECT_EQ(error.find("dataservern"), std::string::npos) << error;

    // The file is renamed with a ".oläslig" suffix and keeps its content.
    const std::string aside = SetAsideSurveyFile(path);
    EXPECT_EQ(aside, path + ".oläslig");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(readText(aside), "2016;10.5;0.2;flyginventering\n2017;tio;0.2;annan\n");
    writeText(path, "x");
    // A second set-aside adds a number to the suffix because the first name is taken.
    EXPECT_EQ(SetAsideSurveyFile(path), path + ".oläslig2") << "an earlier one is not overwritten";
}
