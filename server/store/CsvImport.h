#pragma once

#include "store/AreaStore.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::server {

/// The areas and years read from the server's data files.
struct ImportData
{
    std::vector<AreaRow> areas;
    std::vector<YearRow> years;
};

/// The header line of an areas file and of a statistics file.
extern const char* const AreasCsvHeader;
extern const char* const StatisticsCsvHeader;

/// Reads one data file, an areas file or a statistics file, recognised by its header line.
/// The files are UTF-8 (a byte-order mark is skipped), semicolon-separated, one record a line
/// (LF or CR LF); a field may be quoted; decimals take a comma or a point; an empty field is a
/// missing value where the column allows one. Every row is checked; on failure nothing is added
/// to `out` and `errors` holds up to ten Swedish messages naming file and line.
bool ReadDataFile(std::istream& in, const std::string& fileName, ImportData& out, std::vector<std::string>& errors);

/// Checks that every year belongs to an area of `areas` or of the store, and that no two rows
/// share a key. Returns the Swedish messages of what is wrong.
std::vector<std::string> CheckImport(const ImportData& data, AreaStore& store);

} // namespace ravik::server
