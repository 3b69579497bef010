#pragma once

#include <cstddef>
#include <vector>

#include "areadata/AreaRecords.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"

namespace ravik {

/// One year record of an area as area files keep it: 208 bytes, little-endian, no padding; the
/// eighteen 32-bit integers from `year` (offset 0) to `TrafikOkand` (68), then the seventeen
/// doubles from `obs` (72) to `Error` (200), in the record's field order.
constexpr std::size_t YearRecordSize = 208;

void writeYearRecord(ByteWriter& w, const TStatistics& y);
/// Reads one record; on a short input the reader's ok() turns false (read into a scratch copy).
void readYearRecord(ByteReader& r, TStatistics& y);

} // namespace ravik
