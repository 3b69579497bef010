#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "areadata/AreaRecords.h"

namespace ravik {

// The data server's answers about management areas, read without touching any session state:
// the area lists of the menu "Område", an area's statistics and a stored calibration. Every
// reader either returns the whole result or nothing; a malformed answer never throws.

/// The county names of the menu and their codes, "Blekinge=10,...,Nationellt=26", split at the
/// commas only (the space in "Västra Götaland" belongs to the name).
const std::vector<std::pair<std::string, int>>& CountyCodes();
/// The code of a county caption, or nothing for a caption that is not in the table.
std::optional<int> CountyCodeOf(std::string_view caption);

/// The area-list requests at start-up: request i (0 … 26) asks for the county code returned
/// here; no code means no request (the codes 2, 9, 11, 15 and 16 are not in use, and 26 was
/// asked for first).
constexpr int AreaNameRequestCount = 27;
std::optional<int> AreaNameRequestCode(int i);

/// The area entries of the menu's counties, in menu order ("Nationellt" first).
constexpr int MenuCountyCount = 21;
using CountyAreaLists = std::array<std::vector<std::string>, MenuCountyCount>;

/// Adds the areas of one list answer ("code|name|name…") to the county whose menu position is
/// the number of non-empty answers before it, and counts this answer when it is not empty. The
/// first field is skipped; an answer with one field adds nothing but occupies its county; an
/// empty answer occupies none, so the lists of the following counties move up by one. Returns
/// false, adding nothing, for an answer that cannot be read (a quote left open).
bool AddAreaNames(CountyAreaLists& lists, int& nonEmptyAnswers, std::string_view answer);

/// The calibration line of an area answer: "R2|fit|start density|capacity|trend".
struct CalibrationLine
{
    double R2 = 0;
    double StartDens = 0;
    std::int32_t CC = 0;
    double AreaCapacityTrend = 0;
};

/// An area answer read whole: the year records (year Y at index Y − 2011, element 0 and the
/// calibration line's element zero), the header with `YearsWithHarvest` counted, and the
/// calibration line when the last line contains "R2".
struct AreaAnswer
{
    std::vector<TStatistics> AreaYears;
    AreaHeaderRecord AreaHeader;
    std::optional<CalibrationLine> calibration;
};

/// Reads an answer of "raviksql.php": lines separated by ";", fields by "|". A field "NULL" or
/// empty reads as 0, a young forest of "-1" takes the following year's value, traffic kills of
/// unknown class are shared 35/46/rest between bulls, females and calves. Returns nothing for a
/// header with fewer than 19 fields, a data line with fewer than 21, a number field that is not
/// a number (or does not fit 32 bits), and a calibration line that cannot be read.
std::optional<AreaAnswer> ParseAreaStatistics(std::string_view answer);

/// The rows `count` rows from the row of `firstYear` on, rows without a harvest skipped. Each
/// field is the mean over the rows where it is above 0; a row without bull observations puts the
/// bull share back to 0.22, and no reproduction data at all gives 0.65.
AreaAverages AverageAroundYear(const std::vector<TStatistics>& AreaYears, std::int32_t firstYear, std::int32_t count);
/// The last three rows with a harvest, from row `lastIndex` down.
AreaAverages AverageRecentYears(const std::vector<TStatistics>& AreaYears, std::int32_t lastIndex);

/// A stored calibration of "raviksql_R2.php": "R2;fit;start density;capacity;trend;spread".
struct StoredCalibration
{
    double R2 = 0;
    double StartDens = 0;
    std::int32_t CC = 0;
    double CCSlope = 0;
    double Error = 0;
};

/// Nothing unless the first field is exactly "R2" and all five values are numbers.
std::optional<StoredCalibration> ParseStoredCalibration(std::string_view answer);

/// The start years an area offers: the years of the records 2 … YearsWithHarvest − 4 (none
/// below six years with a harvest), so that every start year leaves four later years with data.
std::vector<std::int32_t> StartYearsOf(const std::vector<TStatistics>& AreaYears, std::int32_t YearsWithHarvest);

/// A number field of an answer: an optional minus sign and digits that fit 32 bits; reals have
/// a decimal comma. "NULL" and "" are not numbers here (the caller replaces them first).
std::optional<std::int32_t> ParseAnswerInteger(std::string_view s);
std::optional<double> ParseAnswerReal(std::string_view s);

} // namespace ravik
