/*
 * Tests loading and saving Info.vrx, which holds one byte per info message. A byte of 1 means the
 * message is shown and 0 means it is silenced. LoadInfoFlags starts from the defaults and
 * overwrites as many flags as the file has bytes. SaveInfoFlags writes InfoFlagCount bytes at the
 * start of the file without truncating it.
 */
#include "storage/InfoFlags.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "storage/FileBytes.h"
#include "support/TempDir.h"

namespace ravik {
namespace {

using test::TempDir;

struct InfoFlagsTest : ::testing::Test
{
    InfoFlagsTest() { paths.Appdata = folder.folder(); }
    std::string infoPath() const { return paths.Appdata + "Info.vrx"; }

    TempDir folder;
    TPaths paths;
};

TEST_F(InfoFlagsTest, MissingFileShowsEveryMessage)
{
    const InfoFlags flags = LoadInfoFlags(paths);
    // By default flags 0 to 49 are 1 and flag 50 is 0.
    for (std::size_t i = 0; i < 50; ++i)
        EXPECT_EQ(flags[i], 1u) << i;
    EXPECT_EQ(flags[50], 0u);
}

TEST_F(InfoFlagsTest, ShortFileKeepsTheDefaultsOfTheMissingFlags)
{
    // Only four bytes: flags 0, 1 and 3 become 0, flag 2 is 1 as in the defaults, and every later
    // flag keeps its default.
    test::writeBytes(infoPath(), {0, 0, 1, 0});
    const InfoFlags flags = LoadInfoFlags(paths);
    InfoFlags expected = defaultInfoFlags();
    expected[0] = expected[1] = expected[3] = 0;
    EXPECT_EQ(flags, expected);
}

// The next start after "Visa inte igen" on message 3 keeps message 3 silent and shows the others.
TEST_F(InfoFlagsTest, SilencedMessageStaysSilentAfterRestart)
{
    InfoFlags flags = LoadInfoFlags(paths);
    flags[3] = 0;
    ASSERT_TRUE(SaveInfoFlags(paths, flags));
    // Saving when there is no file gives a file of exactly InfoFlagCount bytes.
    EXPECT_EQ(test::readBytes(infoPath()).size(), InfoFlagCount);

    InfoFlags expected = defaultInfoFlags();
    expected[3] = 0;
    EXPECT_EQ(LoadInfoFlags(paths), expected);
}

TEST_F(InfoFlagsTest, SavingOverALongerFileKeepsItsTail)
{
    test::writeBytes(infoPath(), std::vector<std::uint8_t>(60, 7));
    InfoFlags flags = defaultInfoFlags();
    flags[10] = 0;
    ASSERT_TRUE(SaveInfoFlags(paths, flags));

    const std::vector<std::uint8_t> bytes = test::readBytes(infoPath());
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_TRUE(std::equal(flags.begin(), flags.end(), bytes.begin()));
    // The flags fill bytes 0 to 50, so InfoFlagCount is 51, and the remaining 60 − 51 = 9 bytes
    // keep their old value 7.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 51, bytes.end()), std::vector<std::uint8_t>(9, 7));
}

TEST_F(InfoFlagsTest, SavingIntoAMissingFolderFails)
{
    paths.Appdata = folder.folder() + "missing/";
    // The missing folder is not created, so the save fails.
    EXPECT_FALSE(SaveInfoFlags(paths, defaultInfoFlags()));
}

} // namespace
} // namespace ravik
