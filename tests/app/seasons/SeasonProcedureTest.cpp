// The season procedure of the session: the settings it reads and its opportunity log.
#include "app/seasons/SeasonProcedure.h"
#include "app/state/Workspace.h"
#include "core/Win1252.h"
#include "hunt/BiodataLog.h"
#include "support/TestWorkspace.h"
#include "JagaPageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace ravik;
using ravik::test::JagaPage;
using ravik::test::TestWorkspace;
using ravik::test::readFile;

// Runs a 600-chance season with the biodata box checked, then checks both the age charts the
// season draws and the bytes of the log it leaves in the documents folder.
TEST(SeasonProcedure, WritesTheOpportunityLogIntoTheOutputFolder)
{
    JagaPage p;
    p.ws.hunt.SeasonIndex = 1;
    p.ws.hunt.SeasonChances = 600;
    p.ws.controls.set(ControlId::chk_biodata, 1);
    const SeasonOutcome outcome = Planering(p.ws);
    ASSERT_TRUE(outcome.hunted);
    EXPECT_FALSE(outcome.biodataFailed);
    EXPECT_TRUE(p.ws.ageCharts.drawn);
    EXPECT_GE(p.ws.ageCharts.winterAxisMax, 5);
    EXPECT_EQ(p.ws.ageCharts.harvestAxisMin, -p.ws.ageCharts.harvestAxisMax);

    const std::string bytes = readFile(std::filesystem::path(p.ws.paths.MyDocs) / "Biodata.csv");
    // The header is converted to Windows-1252 and given a CRLF ending before the comparison, so
    // the file must be written in that single-byte code page with Windows line endings, not in
    // UTF-8.
    const std::string header = utf8ToWin1252(BiodataLog::Header) + "\r\n";
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ(static_cast<unsigned char>(bytes[25]), 0xE4); // the 'ä' of "Fälld", one byte
    std::size_t lines = 0;
    // Searching again from i + 2 steps past the CRLF just found, so each line ending is counted
    // once.
    for (std::size_t i = bytes.find("\r\n"); i != std::string::npos; i = bytes.find("\r\n", i + 2))
        ++lines;
    // One line for the header plus one for each chance the season recorded in ChanceNo.
    EXPECT_EQ(lines, static_cast<std::size_t>(p.ws.hunt.ChanceNo) + 1);
    // The first line feed must sit right after a carriage return, so the first line does not end
    // in a bare LF.
    EXPECT_EQ(bytes.find('\n', 0), bytes.find("\r\n") + 1);

    // The next season replaces the file.
    p.ws.hunt.SeasonIndex = 2;
    // A one-chance season must leave exactly two lines, the header and one record, which shows
    // that the 600-chance file was replaced rather than appended to.
    p.ws.hunt.SeasonChances = 1;
    Planering(p.ws);
    const std::string replaced = readFile(std::filesystem::path(p.ws.paths.MyDocs) / "Biodata.csv");
    EXPECT_EQ(std::count(replaced.begin(), replaced.end(), '\n'), 2);
}

TEST(SeasonProcedure, ALogThatCannotBeWrittenIsReportedAndTheSeasonGoesOn)
{
    JagaPage p;
    // A directory with the log's name makes opening the file for writing fail, as a file held open
    // elsewhere would.
    std::filesystem::create_directory(std::filesystem::path(p.ws.paths.MyDocs) / "Biodata.csv");
    p.ws.hunt.SeasonIndex = 1;
    p.ws.hunt.SeasonChances = 300;
    p.ws.controls.set(ControlId::chk_biodata, 1);
    // Kept so the test can show that the winter phase still ran after the failed write.
    const double before = p.ws.model.WinterTotal;
    const SeasonOutcome outcome = Planering(p.ws);
    EXPECT_TRUE(outcome.biodataFailed);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(p.messages(),
              std::vector<std::string>{"Kan inte skriva till fil. Kontrollera om filen Biodata.csv är öppen i annat program"});
    EXPECT_GT(p.ws.model.HarvestTotal, 0);
    EXPECT_NE(p.ws.model.WinterTotal, before); // the winter phase ran
}

TEST(SeasonProcedure, ReadsTheWindowsSettings)
{
    JagaPage p;
    // userSet acts as the person's move; its effect on CowSparing, checked at the end, is only
    // there after the workspace settles.
    p.ws.controls.userSet(ControlId::trk_korisk, 30);
    ASSERT_TRUE(p.ws.runUntilSettled());
    p.ws.controls.set(ControlId::chk_kvotering, 0);
    p.ws.controls.set(ControlId::chk_stats, 1);
    p.ws.area.AreaHeader.YearsWithHarvest = 9;
    p.ws.area.StartYearIndex = 3;
    const SeasonSettings s = ReadSeasonSettings(p.ws);
    EXPECT_FALSE(s.Kvotering);
    EXPECT_TRUE(s.HistoricalData);
    EXPECT_EQ(s.YearsWithHarvest, 9);
    EXPECT_EQ(s.StartYearIndex, 3);
    // chk_biodata is not set in this test, and the settings are expected to carry no log path.
    EXPECT_TRUE(s.BiodataPath.empty());
    EXPECT_DOUBLE_EQ(p.ws.hunt.CowSparing, 0.3);
}
