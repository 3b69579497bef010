/*
 * Tests the reading of one population-survey line (year, density, CV and an optional method) and
 * the server answer format, which writes such surveys as lines and reads them back. Each parser
 * reports through a bool and an error string, and the tests check that a refused line or answer
 * leaves its target unchanged.
 */
#include "calibration/PopulationSurvey.h"

#include <gtest/gtest.h>

using namespace ravik;

TEST(PopulationSurvey, ALineReadsAsYearDensityCvAndMethod)
{
    // The cases cover a decimal point, a decimal comma, a CV given in per cent and a missing or
    // generic method, which reads as Other.
    const struct
    {
        const char* text;
        int year;
        double density, cv;
        SurveyMethod method;
    } cases[] = {
        {"2020:9.5:0.2:flyginventering", 2020, 9.5, 0.2, SurveyMethod::Aerial},
        {"2018:11,2:0,15:spillningsinventering", 2018, 11.2, 0.15, SurveyMethod::PelletGroup},
        {"2016:7:20%", 2016, 7, 0.2, SurveyMethod::Other},
        {"2024:12.5:0.3:annan", 2024, 12.5, 0.3, SurveyMethod::Other},
    };
    for (const auto& c : cases) {
        PopulationSurvey s;
        std::string error;
        ASSERT_TRUE(ParsePopulationSurvey(c.text, s, error)) << c.text << ": " << error;
        EXPECT_EQ(s.year, c.year) << c.text;
        EXPECT_DOUBLE_EQ(s.density, c.density) << c.text;
        // The CV is compared with a tolerance because a percentage divided down, such as 20 % to
        // 0.2, need not give the exact double.
        EXPECT_NEAR(s.cv, c.cv, 1e-12) << c.text;
        EXPECT_EQ(s.method, c.method) << c.text;
    }
}

TEST(PopulationSurvey, AMalformedLineIsRefusedWithAMessageThatNamesWhatIsWrong)
{
    // Each refused line must give an error message that contains the quoted fragment, which names
    // the field at fault.
    const struct
    {
        const char* text;
        const char* says;
    } cases[] = {
        {"2020:9.5", "ÅR:TÄTHET:CV"},
        {"2020:9.5:0.2:flyg:extra", "ÅR:TÄTHET:CV"},
        {"tjugo:9.5:0.2", "år"},
        {"2020.5:9.5:0.2", "år"},
        {"2020:-3:0.2", "täthet"},
        {"2020:0:0.2", "täthet"},
        {"2020:abc:0.2", "täthet"},
        {"2020:9.5:0", "CV"},
        {"2020:9.5:20", "CV"},
        {"2020:9.5:300%", "för stort"},
        {"2020:9.5:0.2:helikopter", "metoden"},
        {"", "ÅR:TÄTHET:CV"},
    };
    for (const auto& c : cases) {
        PopulationSurvey s;
        // The year is set to 1 as a marker, so the test can see that a refused line writes nothing
        // into the survey.
        s.year = 1;
        std::string error;
        EXPECT_FALSE(ParsePopulationSurvey(c.text, s, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(s.year, 1) << "a refused line leaves the survey as it was: " << c.text;
    }
}

TEST(PopulationSurvey, TheServersAnswerReadsBackWhatItsLinesWriteAndNamesABadLine)
{
    const std::vector<PopulationSurvey> written = {
        {2016, 7.25, 0.2, SurveyMethod::Aerial}, {2019, 11, 0.15, SurveyMethod::PelletGroup}, {2023, 9.5, 0.3, SurveyMethod::Other}};
    // The lines end in CRLF, and another newline is added before parsing, so the reader must
    // accept both kinds of line end and a trailing blank line.
    std::string body;
    for (const PopulationSurvey& s : written)
        body += SurveyAnswerLine(s) + "\r\n";
    // An answer line separates its fields with semicolons, uses a decimal point and writes the
    // method as its word.
    EXPECT_EQ(SurveyAnswerLine(written[0]), "2016;7.25;0.2;flyginventering");

    std::vector<PopulationSurvey> read;
    std::string error;
    ASSERT_TRUE(ParseSurveyAnswer(body + "\n", read, error)) << error;
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].year, written[i].year);
        EXPECT_DOUBLE_EQ(read[i].density, written[i].density);
        EXPECT_DOUBLE_EQ(read[i].cv, written[i].cv);
        EXPECT_EQ(read[i].method, written[i].method);
    }
    // An empty answer is accepted and empties the list.
    ASSERT_TRUE(ParseSurveyAnswer("", read, error));
    EXPECT_TRUE(read.empty());

    // The list is filled first, so that a refused answer can be seen to leave it as it was.
    read = written;
    const struct
    {
        const char* body;
        const char* says;
    } bad[] = {
        {"2016;7.25;0.2;flyginventering\n2019;11;0.15\n", "rad 2: raden ska vara ÅR;TÄTHET;CV;METOD"},
        {"<html>Not here</html>", "rad 1"},
        {"2016;-1;0.2;annan", "rad 1: inventeringens täthet"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(ParseSurveyAnswer(c.body, read, error)) << c.body;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(read.size(), written.size()) << "a refused answer leaves the surveys as they were";
    }
}
