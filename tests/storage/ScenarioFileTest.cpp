#include "storage/ScenarioFile.h"

#include "storage/FileBytes.h"
#include "support/LiveState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ravik;
using ravik::test::TempDir;
using Live = ravik::test::LiveState;

TEST(ScenarioFile, SavingOverALongerFileKeepsItsTailAndLoadingReadsTheRecord)
{
    TempDir dir;
    const std::string path = dir.folder() + "plan.scn";
    ScriptedHost host;
    Live saved;
    saved.model.WinterFemales[3] = 42.5;
    saved.targets.TargetsGrid[1][2] = "7";

    ASSERT_TRUE(SaveScenarioFile(path, saved.state(), host));
    EXPECT_EQ(std::filesystem::file_size(path), YearDataSize);

    std::vector<std::uint8_t> old(YearDataSize + 300, 0xAB);
    ravik::test::writeBytes(path, old);
    ASSERT_TRUE(SaveScenarioFile(path, saved.state(), host));
    const std::vector<std::uint8_t> bytes = ravik::test::readBytes(path);
    ASSERT_EQ(bytes.size(), old.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + YearDataSize), composeYearData(saved.state()));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + YearDataSize, bytes.end()), std::vector<std::uint8_t>(300, 0xAB));

    Live loaded;
    ASSERT_TRUE(LoadScenarioFile(path, loaded.state(), host));
    EXPECT_EQ(loaded.model.WinterFemales[3], 42.5);
    EXPECT_EQ(loaded.targets.TargetsGrid[1][2], "7");
    EXPECT_TRUE(host.messages().empty());
}

TEST(ScenarioFile, AMissingFileIsSilentAndAShortOneTellsAndChangesNothing)
{
    TempDir dir;
    ScriptedHost host;
    Live live;
    live.model.WinterMales[1] = 9;
    EXPECT_FALSE(LoadScenarioFile(dir.folder() + "saknas.scn", live.state(), host));
    EXPECT_TRUE(host.messages().empty());

    const std::string shortFile = dir.folder() + "kort.scn";
    ravik::test::writeBytes(shortFile, std::vector<std::uint8_t>(YearDataSize - 1, 1));
    EXPECT_FALSE(LoadScenarioFile(shortFile, live.state(), host));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, "Kan inte öppna fil på disk som används för att ladda in årsdata!");
    EXPECT_EQ(live.model.WinterMales[1], 9);

    host.clear();
    EXPECT_FALSE(SaveScenarioFile(dir.folder() + "saknas/plan.scn", live.state(), host));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, "Kan inte skriva till fil på disk som används för att spara in årsdata!");
}
