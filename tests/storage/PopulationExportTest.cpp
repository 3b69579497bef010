/*
 * Tests PopulationExportText and savetofile. PopulationExportText renders a header line and one
 * row per age for ages 0 to 19, with ten ';'-terminated columns and the given decimal separator,
 * and ends every line with CR LF. savetofile writes that text as Windows-1252 and replaces any
 * earlier file.
 */
#include "storage/PopulationExport.h"

#include "storage/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace ravik;
using ravik::test::TempDir;

namespace {

// Splits on CR LF. A last line without CR LF is not returned, and the expectation then fails.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}

} // namespace

TEST(PopulationExport, AnEmptyPopulationGivesTwentyLinesOfZeros)
{
    // One header line plus 20 age rows.
    const std::vector<std::string> lines = linesOf(PopulationExportText(ModelState{}, ','));
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "Hondjur sommar;Tjur sommar;Döda honjur sommar;Döda tjurar sommar;Honjur fällda;"
                        "Tjur fällda;Hondjur efter jakt;Tjur efter jakt;Döda Honjur vinter;Döda tjurar vinter");
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], "0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;");
}

TEST(PopulationExport, ColumnsFollowTheAgeArraysInFourSignificantDigits)
{
    ModelState m;
    m.SummerFemales[0] = 125.456;
    // The first column is summer females minus summer deaths: 125.456 − 2 = 123.456, written as
    // "123,50". The two "after hunt" columns work the same way with the winter arrays: 10 − 0.5 =
    // 9.50 and 8 − 8 = 0.00. A value of 12345.6, which has more than four digits before the
    // decimal point, switches to exponent form, "1,235E+04".
    m.SummerDeathsFemales[0] = 2; // 123.456 alive
    m.SummerMales[0] = 1234.5;
    m.SummerDeathsMales[0] = 0;
    m.HarvestFemalesByAge[0] = 3.125;
    m.HarvestMalesByAge[0] = 12345.6;
    m.WinterFemales[0] = 10;
    m.WinterDeathsFemales[0] = 0.5;
    m.WinterMales[0] = 8;
    m.WinterDeathsMales[0] = 8;
    m.SummerFemales[19] = 1;
    // Row 20 holds age 19, so index 20 is outside the 20 rows and no 999 may appear anywhere.
    m.SummerFemales[20] = 999; // age 20 is never written
    m.HarvestMalesByAge[20] = 999;
    const std::vector<std::string> lines = linesOf(PopulationExportText(m, ','));
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[1], "123,50;1235,00;2,00;0,00;3,13;1,235E+04;9,50;0,00;0,50;8,00;");
    EXPECT_EQ(lines[20], "1,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;");
    EXPECT_EQ(PopulationExportText(m, '.').find("999"), std::string::npos);
    EXPECT_EQ(linesOf(PopulationExportText(m, '.'))[1], "123.50;1235.00;2.00;0.00;3.13;1.235E+04;9.50;0.00;0.50;8.00;");
}

TEST(PopulationExport, TheFileIsWindows1252AndReplacesAnOldOne)
{
    TempDir dir;
    const std::string path = dir.folder() + "export.csv";
    // Only 'x' bytes, so any 'x' left afterwards means the old file was not fully replaced.
    ravik::test::writeBytes(path, std::vector<std::uint8_t>(5000, 'x'));
    ASSERT_TRUE(savetofile(path, ModelState{}, ','));
    const std::vector<std::uint8_t> bytes = ravik::test::readBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, 45), "Hondjur sommar;Tjur sommar;D\xF6" "da honjur sommar");
    EXPECT_EQ(text.find('x'), std::string::npos);
    // All six letters outside ASCII are in the header, and each shrinks from two UTF-8 bytes to
    // one.
    EXPECT_EQ(bytes.size(), PopulationExportText(ModelState{}, ',').size() - 6) << "six two-byte letters";
    // The missing folder is not created, so the save fails.
    EXPECT_FALSE(savetofile(dir.folder() + "saknas/export.csv", ModelState{}, ','));
}
