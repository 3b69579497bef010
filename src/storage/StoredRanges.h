#pragma once

#include <string_view>

#include "storage/AreaFile.h"
#include "storage/YearData.h"

namespace ravik {

// The ranges the values of a year-data record (season store, scenario file) and of an area file
// must lie in: finite, not below zero where an amount cannot be, no more than the model can
// hold, enumerations and control positions at their legal values, years plausible. The
// readers check a file's values before they take any of it, so a file with a value out of range
// is refused as a short file is. Every state a session reaches lies within the ranges, so the
// program's own files always pass (the bounds and why they are so wide: StoredRanges.cpp).

/// The name of the first value of the year-data record's state that lies out of its range
/// ("WinterFemales", "CalfShareTarget", ...), or an empty view when every value is in range.
std::string_view yearDataOutOfRange(const YearDataState& state);

/// The same for an area file's state: the values the year-data record shares with it, the
/// predator record and the area's year records.
std::string_view areaFileOutOfRange(const AreaFileState& state);

} // namespace ravik
