#pragma once

#include "store/AreaStore.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::server {

/// The areas, years and population surveys read from the server's data files.
struct ImportData
{
    std::vector<AreaRow> areas;
    std::vector<YearRow> years;
    std::vector<SurveyRow> surveys;
};

/// The header line of an areas file, of a statistics file and of a surveys file.
extern const char* const AreasCsvHeader;
extern const char* const StatisticsCsvHeader;
extern const char* const SurveysCsvHeader;

/// Which files a reading takes: any of the three, or only a surveys file.
enum class DataFiles { Any, SurveysOnly };

/// Reads one data file, an areas, statistics or surveys file, recognised by its header line.
/// The files are UTF-8 (a byte-order mark is skipped), semicolon-separated, one record a line
/// (LF or CR LF); a field may be quoted; decimals take a comma or a point; an empty field is a
/// missing value where the column allows one. A survey's year, density, CV (a share, or per cent
/// with "%") and method are checked as `ravik-cli estimate --survey` checks them; an empty method
/// is "annan". Every row is checked; on failure nothing is added to `out` and `errors` holds up
/// to ten Swedish messages naming file and line.
bool ReadDataFile(std::istream& in, const std::string& fileName, ImportData& out, std::vector<std::string>& errors,
                  DataFiles accepted = DataFiles::Any);

/// Checks that every year and survey belongs to an area of `areas` or of the store, and that no
/// two rows share a key. Returns the Swedish messages of what is wrong.
std::vector<std::string> CheckImport(const ImportData& data, AreaStore& store);

} // namespace ravik::server
