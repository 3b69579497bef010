#pragma once

#include <string>

#include "core/Host.h"
#include "storage/YearData.h"

namespace ravik {

/// A scenario file ("*.scn"): one year-data record at byte position 0, the state between two
/// hunting seasons. The predator series and the area's year records are not in it.

/// Writes the record over the start of the file. An existing file keeps its length and the
/// bytes after the record (a load reads only the record); it is replaced only once the new
/// content is written whole. On failure tells the user and returns false. The caller stores
/// the control positions first.
bool SaveScenarioFile(const std::string& path, const YearDataState& state, Host& host);

/// Reads the record at position 0 into the live state, all or nothing. A missing file gives
/// false silently; a file too short for the record or with a value out of range tells the user
/// and gives false.
bool LoadScenarioFile(const std::string& path, const YearDataState& state, Host& host);

} // namespace ravik
