#pragma once

#include <array>
#include <string>
#include <vector>

namespace ravik::test {

/// Answers of the data server in its own format, for tests of the area import: a header line
/// and year lines whose fields can be changed one by one before they are joined.
struct AnswerHeader
{
    std::array<std::string, 19> f{"1000000", "800000", "2012", "1200000", "2023", "12",    "100000",
                                  "50000",   "60000",  "0",    "0",      "25",   "1",     "Stockholm",
                                  "Testområdet", "7", "150", "0", "0"};
    std::string text() const;
};

struct AnswerYear
{
    /// year, tjur, ko, tjurkalv, kvigkalv, totalt, tjurobs, reprod, obs, ungskog, regarea, four
    /// weights, four traffic counts, varg, bjorn.
    std::array<std::string, 21> f{"2012", "100", "300", "150", "150", "700", "0,45", "0,7", "1,2", "60000", "900000",
                                  "200",  "170", "60",  "55",  "1",   "2",   "3",    "0",   "1,5", "4"};
    explicit AnswerYear(int year) { f[0] = std::to_string(year); }
    std::string text() const;
};

/// A header and one line for each year from 2012 on, all with a harvest.
struct AreaAnswerText
{
    AnswerHeader header;
    std::vector<AnswerYear> years;
    std::string calibrationLine; ///< appended as the last line when not empty

    explicit AreaAnswerText(int yearCount = 12);
    std::string text() const;
};

} // namespace ravik::test
