/*
 * Tests the biodata log and the statistics file. Both writers turn UTF-8 text into Windows-1252
 * with CR LF line ends. A directory placed at the file's name plus ".tmp" makes the write fail,
 * and the old file must then stay exactly as it was.
 */
#include "storage/BiodataFile.h"
#include "storage/StatisticsFile.h"

#include "core/Win1252.h"
#include "storage/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ravik;
using ravik::test::TempDir;

namespace {

std::string fileText(const std::string& path)
{
    const std::vector<std::uint8_t> b = ravik::test::readBytes(path);
    return std::string(b.begin(), b.end());
}

} // namespace

TEST(OutputFiles, TheBiodataLogIsWindows1252AndAFailedWriteKeepsTheOldLog)
{
    TempDir dir;
    const std::string path = dir.folder() + BiodataFileName;
    ASSERT_TRUE(writeBiodataFile(path, "HT;Fälld\r\n1;J\r\n"));
    // The UTF-8 "ä" becomes the single byte 0xE4.
    EXPECT_EQ(fileText(path), "HT;F\xE4lld\r\n1;J\r\n");

    // The new log cannot be written beside the old one: the old one stays whole.
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(writeBiodataFile(path, "HT\r\n"));
    EXPECT_EQ(fileText(path), "HT;F\xE4lld\r\n1;J\r\n");
}

TEST(OutputFiles, TheStatisticsFileGrowsShrinksAndStartsOver)
{
    TempDir dir;
    const std::string path = dir.folder() + StatisticsFileName;
    const std::string header = utf8ToWin1252(StatisticsHeader) + "\r\n";
    // `true` starts the file over with the header, and `false` appends one line.
    ASSERT_TRUE(updateStatisticsFile(path, StatisticsDirection::Forward, true, "2013;Älvdalen"));
    ASSERT_TRUE(updateStatisticsFile(path, StatisticsDirection::Forward, false, "2014;x"));
    EXPECT_EQ(fileText(path), header + "2013;\xC4lvdalen\r\n2014;x\r\n");
    // Backward removes the last line; here that drops 2014 and leaves 2013.
    ASSERT_TRUE(updateStatisticsFile(path, StatisticsDirection::Backward, false, ""));
    EXPECT_EQ(fileText(path), header + "2013;\xC4lvdalen\r\n");
    // Starting over replaces every earlier line, leaving only the header and 2020.
    ASSERT_TRUE(updateStatisticsFile(path, StatisticsDirection::Forward, true, "2020;y"));
    EXPECT_EQ(fileText(path), header + "2020;y\r\n");

    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(updateStatisticsFile(path, StatisticsDirection::Forward, false, "2021;z"));
    EXPECT_EQ(fileText(path), header + "2020;y\r\n");
}
