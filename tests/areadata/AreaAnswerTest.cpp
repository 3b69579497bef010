/*
 * Checks the readers of a server's area answer: ParseAreaStatistics turns a text built by the
 * AreaAnswerText helper into year records, a header and an optional calibration. StartYearsOf,
 * AverageAroundYear and AverageRecentYears then work on those records. Most tests change one field
 * of a good answer and look at the parsed result. The refusal tests and the random-mutation test
 * check that broken text gives no answer instead of a partial one. ParseStoredCalibration, the
 * county area lists and the county codes are tested here as well.
 */
#include "areadata/AreaAnswer.h"

#include "support/AreaAnswers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace ravik {
namespace {

using test::AnswerHeader;
using test::AnswerYear;
using test::AreaAnswerText;

// Records a failure with the first 200 characters of the text but still returns an empty answer,
// so the calling test goes on instead of dereferencing an empty optional.
AreaAnswer parsed(const std::string& text)
{
    std::optional<AreaAnswer> a = ParseAreaStatistics(text);
    EXPECT_TRUE(a.has_value()) << text.substr(0, 200);
    return a ? *a : AreaAnswer{};
}

TEST(AreaAnswer, TwelveYearsWithoutCalibration)
{
    const AreaAnswer a = parsed(AreaAnswerText(12).text());
    // Twelve data years fill indices 1 to 12, and index 0 is the header's place, so the vector has
    // 13 entries.
    ASSERT_EQ(a.AreaYears.size(), 13u);
    EXPECT_EQ(a.AreaHeader.YearsWithHarvest, 12);
    EXPECT_FALSE(a.calibration);
    EXPECT_EQ(a.AreaYears[0], TStatistics{}) << "the header's place stays zero";
    EXPECT_EQ(a.AreaYears[1].year, 2012);
    EXPECT_EQ(a.AreaYears[12].year, 2023);
    EXPECT_EQ(a.AreaYears[12].reprod, 0) << "the last line of an answer without calibration keeps 0";
    EXPECT_DOUBLE_EQ(a.AreaYears[11].reprod, 0.7);

    // With twelve data years from 2012, the start years offered are 2013 to 2019.
    const std::vector<std::int32_t> starts = StartYearsOf(a.AreaYears, a.AreaHeader.YearsWithHarvest);
    EXPECT_EQ(starts, (std::vector<std::int32_t>{2013, 2014, 2015, 2016, 2017, 2018, 2019}));

    const TStatistics& y = a.AreaYears[1];
    EXPECT_EQ(y.tjur, 100);
    EXPECT_EQ(y.ko, 300);
    EXPECT_EQ(y.vuxna, 400);
    EXPECT_EQ(y.kalv, 300);
    // totalt is vuxna plus kalv, 400 + 300, and vuxna is tjur plus ko, 100 + 300.
    EXPECT_EQ(y.totalt, 700);
    EXPECT_DOUBLE_EQ(y.kalvandel, 300.0 / 700);
    EXPECT_DOUBLE_EQ(y.sexratio, 0.5);
    EXPECT_DOUBLE_EQ(y.tjurobs, 0.45);
    EXPECT_DOUBLE_EQ(y.obs, 1.2);
    EXPECT_EQ(y.ungskog, 60000);
    EXPECT_EQ(y.regarea, 900000);
    EXPECT_EQ(y.tjurvikt, 200);
    EXPECT_EQ(y.kvigkalvvikt, 55);
    EXPECT_EQ(y.TrafikTjur, 1);
    EXPECT_EQ(y.TrafikKalv, 3);
    EXPECT_DOUBLE_EQ(y.varg, 1.5);
    EXPECT_DOUBLE_EQ(y.bjorn, 4);

    const AreaHeaderRecord& h = a.AreaHeader;
    EXPECT_EQ(h.AreaHuntingHa, 1000000);
    EXPECT_EQ(h.LandAreaHa, 1200000);
    EXPECT_EQ(h.HeaderField4, 2023);
    EXPECT_EQ(h.HeaderField5, 12);
    EXPECT_EQ(h.OpenAreaAHa, 100000);
    EXPECT_EQ(h.OpenAreaBHa, 50000);
    EXPECT_EQ(h.UrbanAreaHa, 60000);
    EXPECT_EQ(h.DefaultCapacity, 25);
    EXPECT_EQ(h.CountyCode, 1);
    EXPECT_EQ(h.CountyName, "Stockholm");
    EXPECT_EQ(h.AreaName, "Testområdet");
    EXPECT_EQ(h.AreaNumber, 7);
    EXPECT_DOUBLE_EQ(h.AreaCapacityTrend, 1.5);
}

TEST(AreaAnswer, AnyLastLineWithR2IsTheCalibration)
{
    // "R2" is recognised anywhere in the last line, as the second string shows with text around
    // it.
    for (const char* line : {"R2|0,81|7,2|230|1,5", "x R2 y|0,81|7,2|230|1,5"}) {
        AreaAnswerText text(12);
        text.calibrationLine = line;
        const AreaAnswer a = parsed(text.text());
        ASSERT_TRUE(a.calibration) << line;
        EXPECT_DOUBLE_EQ(a.calibration->R2, 0.81);
        EXPECT_DOUBLE_EQ(a.calibration->StartDens, 7.2);
        EXPECT_EQ(a.calibration->CC, 230);
        EXPECT_DOUBLE_EQ(a.calibration->AreaCapacityTrend, 1.5);
        // The calibration line takes a year slot of its own, which makes 14 entries, but it is not
        // counted in YearsWithHarvest.
        ASSERT_EQ(a.AreaYears.size(), 14u);
        EXPECT_EQ(a.AreaHeader.YearsWithHarvest, 12);
        EXPECT_DOUBLE_EQ(a.AreaYears[12].reprod, 0.7) << "the last data year's reproduction is read";
        EXPECT_EQ(a.AreaYears[13], TStatistics{}) << "the calibration line's place stays zero";
    }
}

TEST(AreaAnswer, NullEmptyAndFollowingYearFields)
{
    AreaAnswerText text(12);
    text.years[0].f[1] = "NULL";
    text.years[0].f[6] = "";
    // In a data field a −1 means "take the next year's value". years[1] is record 2, so it takes
    // 4321 from years[2], and the last year, years[11], has no next year and gets 0.
    text.years[1].f[9] = "-1";
    text.years[2].f[9] = "4321";
    text.years[11].f[9] = "-1";
    // years[3] is record 4. With no harvest its kalvandel is 0, and it is left out of
    // YearsWithHarvest, so the count falls from 12 to 11.
    text.years[3].f[5] = "0"; // a year without harvest
    const AreaAnswer a = parsed(text.text());
    EXPECT_EQ(a.AreaYears[1].tjur, 0);
    EXPECT_EQ(a.AreaYears[1].vuxna, 300);
    EXPECT_EQ(a.AreaYears[1].tjurobs, 0);
    EXPECT_EQ(a.AreaYears[2].ungskog, 4321) << "-1 takes the following year's young forest";
    EXPECT_EQ(a.AreaYears[12].ungskog, 0) << "no following year: 0";
    EXPECT_EQ(a.AreaYears[4].kalvandel, 0);
    EXPECT_EQ(a.AreaHeader.YearsWithHarvest, 11);
}

// The unknown traffic kills are split among the three groups, and each row's shares add up to the
// unknown total: 4 + 5 + 1 = 10, 35 + 46 + 19 = 100, and a single kill goes to calves.
TEST(AreaAnswer, UnknownTrafficKillsAreShared)
{
    const struct
    {
        const char* unknown;
        int bulls, females, calves;
    } cases[] = {{"10", 4, 5, 1}, {"1", 0, 0, 1}, {"0", 0, 0, 0}, {"100", 35, 46, 19}};
    for (const auto& c : cases) {
        AreaAnswerText text(1);
        text.years[0].f[15] = text.years[0].f[16] = text.years[0].f[17] = "0";
        text.years[0].f[18] = c.unknown;
        const AreaAnswer a = parsed(text.text());
        EXPECT_EQ(a.AreaYears[1].TrafikTjur, c.bulls) << c.unknown;
        EXPECT_EQ(a.AreaYears[1].TrafikHondjur, c.females) << c.unknown;
        EXPECT_EQ(a.AreaYears[1].TrafikKalv, c.calves) << c.unknown;
    }
}

TEST(AreaAnswer, AveragesCountEachFieldOverItsOwnYears)
{
    AreaAnswerText text(5);
    text.years[0].f[5] = "0";  // 2012 without harvest: skipped entirely
    text.years[1].f[6] = "0";  // 2013 without bull observations
    text.years[2].f[6] = "0,5";
    text.years[3].f[6] = "0,6";
    text.years[1].f[9] = "1001";
    text.years[2].f[9] = "1002";
    text.years[3].f[9] = "0"; // not above 0: not counted
    for (AnswerYear& y : text.years)
        y.f[7] = "0";
    const AreaAnswer a = parsed(text.text());

    // Rows 2013, 2014, 2015 (the row of 2012 has no harvest).
    const AreaAverages s = AverageAroundYear(a.AreaYears, 2012, 4);
    // 2013 has no bull observations, so only 0.5 and 0.6 count: (0.5 + 0.6) / 2 = 0.55.
    EXPECT_DOUBLE_EQ(s.tjurobs, 0.55) << "2013's 0.22 is not counted: the next row replaces it";
    // 2015's value of 0 is not counted, and (1001 + 1002) / 2 = 1001.5 rounds to the even 1002.
    EXPECT_EQ(s.ungskog, 1002) << "round((1001 + 1002) / 2) to even";
    EXPECT_DOUBLE_EQ(s.reprod, 0.65) << "no reproduction data at all";

    // Two years, with the later one lacking bull observations, check what the average falls back
    // to.
    AreaAnswerText onlyWithout(2);
    onlyWithout.years[1].f[6] = "0";
    const AreaAnswer b = parsed(onlyWithout.text());
    EXPECT_DOUBLE_EQ(AverageAroundYear(b.AreaYears, 2012, 2).tjurobs, 0.22)
        << "a later year without bull observations puts the share back to 0.22";

    // The last five records are read from the end, and the rows without a harvest are skipped.
    const AreaAverages r = AverageRecentYears(a.AreaYears, 5);
    EXPECT_DOUBLE_EQ(r.tjurobs, (0.45 + 0.6 + 0.5) / 3) << "2016, 2015 and 2014: the last three rows with a harvest";
    EXPECT_EQ(r.reprod, 0) << "only the start averages fall back to 0.65";
}

// A stored calibration is separated by semicolons, starts with exactly "R2" and must have five
// numbers after it. The strings that are refused differ by case, by spaces, by a missing number or
// by a letter inside a number.
TEST(AreaAnswer, StoredCalibrationNeedsR2AndFiveNumbers)
{
    const std::optional<StoredCalibration> c = ParseStoredCalibration("R2;0,92;6,5;240;1,2;0,4");
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->R2, 0.92);
    EXPECT_DOUBLE_EQ(c->StartDens, 6.5);
    EXPECT_EQ(c->CC, 240);
    EXPECT_DOUBLE_EQ(c->CCSlope, 1.2);
    EXPECT_DOUBLE_EQ(c->Error, 0.4);
    for (const char* none : {"", "r2;0,92;6,5;240;1,2;0,4", " R2;0,92;6,5;240;1,2;0,4", "R2 ;0,92;6,5;240;1,2;0,4",
                             "Ingen kalibrering", "R2;0,92;6,5;240;1,2", "R2;0,92;6,5;2x0;1,2;0,4",
                             "HTTP/1.1 404 Not Found"})
        EXPECT_FALSE(ParseStoredCalibration(none)) << none;
}

// Each case is built from a copy of one default answer, so every case differs from a readable text
// in one point.
TEST(AreaAnswer, BrokenAnswersAreRefused)
{
    std::vector<std::pair<std::string, std::string>> cases;
    {
        AreaAnswerText t;
        cases.emplace_back("an empty answer", "");
        cases.emplace_back("an HTTP error", "HTTP/1.1 500 Internal Server Error");
        AnswerHeader shortHeader;
        std::string h = shortHeader.text();
        // Cutting at the last '|' drops the header's final field and leaves 18.
        h = h.substr(0, h.rfind('|'));
        cases.emplace_back("a header with 18 fields", h + ";" + t.years[0].text());
        AreaAnswerText shortLine = t;
        std::string s = shortLine.text();
        cases.emplace_back("a short data line", s.substr(0, s.rfind('|')));
        AreaAnswerText letters = t;
        letters.years[3].f[2] = "3O0";
        cases.emplace_back("letters in a count", letters.text());
        AreaAnswerText realLetters = t;
        realLetters.years[3].f[8] = "1,2x";
        cases.emplace_back("letters in a real", realLetters.text());
        AreaAnswerText headerLetters = t;
        headerLetters.header.f[0] = "l000000";
        cases.emplace_back("letters in the header", headerLetters.text());
        AreaAnswerText huge = t;
        huge.years[0].f[1] = "99999999999";
        cases.emplace_back("a count beyond 32 bits", huge.text());
        AreaAnswerText sum = t;
        sum.years[0].f[1] = sum.years[0].f[2] = "2000000000";
        cases.emplace_back("adults beyond 32 bits", sum.text());
        AreaAnswerText quote = t;
        quote.years[0].f[1] = "\"100";
        cases.emplace_back("a quote left open", quote.text());
        AreaAnswerText badCalibration = t;
        badCalibration.calibrationLine = "R2|x|7,2|230|1,5";
        cases.emplace_back("an unreadable calibration line", badCalibration.text());
        // Ten megabytes of random bytes, drawn from a fixed seed so that a failure can be
        // repeated.
        std::string garbage(10 * 1024 * 1024, '\0');
        std::mt19937 random(7);
        for (char& c : garbage)
            c = static_cast<char>(random() % 256);
        cases.emplace_back("10 MB of garbage", garbage);
        // Every case must be refused as a whole, and any size or content must not make the reader
        // return a partial answer.
        cases.emplace_back("separators only", std::string(100000, ';'));
    }
    for (const auto& [what, text] : cases)
        EXPECT_FALSE(ParseAreaStatistics(text)) << what;
}

// A randomized run over mutations of a good answer: the reader never crashes, and what it
// accepts is consistent with the answer's lines.
TEST(AreaAnswer, RandomMutationsNeverCrash)
{
    AreaAnswerText base(12);
    base.calibrationLine = "R2|0,81|7,2|230|1,5";
    const std::string good = base.text();
    const std::string alphabet = "0123456789|;,-NULR2\" x";
    // The fixed seed keeps the 20000 mutations the same on every run.
    std::mt19937 random(20261213);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string s = good;
        // Each mutation makes 1 to 6 edits, each one an erase of 1 to 3 characters, an insert or a
        // replace. The inserted characters come from the separators and tokens that the reader
        // looks for.
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const std::size_t at = random() % s.size();
            switch (random() % 3) {
            case 0:
                s.erase(at, 1 + random() % 3);
                break;
            case 1:
                s.insert(at, 1, alphabet[random() % alphabet.size()]);
                break;
            default:
                s[at] = alphabet[random() % alphabet.size()];
            }
        }
        const std::optional<AreaAnswer> a = ParseAreaStatistics(s);
        if (!a)
            continue;
        ++accepted;
        // An accepted answer must have one year slot for each ';'-separated line, counting the
        // header's slot.
        const std::size_t lines = static_cast<std::size_t>(std::count(s.begin(), s.end(), ';')) + 1;
        ASSERT_EQ(a->AreaYears.size(), lines) << s;
        ASSERT_LE(a->AreaHeader.YearsWithHarvest, static_cast<std::int32_t>(lines) - 1);
        // These helpers are only called to show that they do not crash on whatever the reader
        // accepted. Their results are not checked.
        StartYearsOf(a->AreaYears, a->AreaHeader.YearsWithHarvest);
        AverageAroundYear(a->AreaYears, a->AreaYears.size() > 1 ? a->AreaYears[1].year : 0, 3);
        AverageRecentYears(a->AreaYears, a->AreaHeader.YearsWithHarvest);
    }
    // More than 100 accepted answers show that the run tests more than the reader's rejection
    // path.
    EXPECT_GT(accepted, 100) << "some mutations keep the answer readable";
}

// Each answer that is not empty takes the next county slot in the order it arrives, whatever its
// leading number is.
TEST(AreaAnswer, AreaListsTakeTheirCountyByPosition)
{
    CountyAreaLists lists;
    int answered = 0;
    EXPECT_TRUE(AddAreaNames(lists, answered, "26|Län"));
    EXPECT_TRUE(AddAreaNames(lists, answered, ""));          // occupies no county
    EXPECT_TRUE(AddAreaNames(lists, answered, "3"));         // occupies a county, adds nothing
    EXPECT_TRUE(AddAreaNames(lists, answered, "4|Ett|Två")); // the third county of the menu
    EXPECT_FALSE(AddAreaNames(lists, answered, "5|\"Öppen"));
    // The refused answer with an open quote does not count, so only three of the five answers take
    // a slot.
    EXPECT_EQ(answered, 3);
    EXPECT_EQ(lists[0], (std::vector<std::string>{"Län"}));
    EXPECT_TRUE(lists[1].empty());
    EXPECT_EQ(lists[2], (std::vector<std::string>{"Ett", "Två"}));
    EXPECT_TRUE(lists[3].empty());

    EXPECT_EQ(CountyCodeOf("Västra Götaland"), 14);
    EXPECT_EQ(CountyCodeOf("Nationellt"), 26);
    EXPECT_FALSE(CountyCodeOf("Gotland"));
    // Counts the request indices that give a code, which must be 21.
    int requests = 0;
    for (int i = 0; i < AreaNameRequestCount; ++i)
        requests += AreaNameRequestCode(i).has_value();
    EXPECT_EQ(requests, 21);
}

} // namespace
} // namespace ravik
