#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Host.h"
#include "storage/StateBlocks.h"

namespace ravik {

/// A year-data record: a complete snapshot of the model and hunt state between two hunting
/// seasons, 5281 bytes. The season store keeps one per season in slots of 10000 bytes; a
/// scenario file holds one at position 0. The predator record and the area's yearly
/// statistics are not part of it.
constexpr std::size_t YearDataSize = 5281;
constexpr std::size_t SeasonSlotSize = 10000;
constexpr const char* SeasonStoreName = "Annualstat.vrd";

/// The live state a record is written from and read into.
struct YearDataState
{
    ModelState& model;
    HuntState& hunt;
    TargetSet& targets;
    CalibrationState& calibration;
    AreaHeaderRecord& header;
    SavedControlArray& savedPositions;
};

/// The record's bytes, in file order.
std::vector<std::uint8_t> composeYearData(const YearDataState& state);

/// Reads a record from `bytes` at `offset` into `state`, all or nothing: the state changes only
/// when the whole record was there and every value lies in its range (`yearDataOutOfRange`).
/// Returns false otherwise.
bool parseYearData(const std::vector<std::uint8_t>& bytes, std::size_t offset, const YearDataState& state);

/// Writes the record at byte `position` of `path`, keeping the rest of an existing file. The
/// caller saves the control positions into the state first. On failure tells the user and
/// returns false.
bool SaveYearData(const std::string& path, std::uint64_t position, const YearDataState& state, Host& host);

/// Reads the record at byte `position` of `path` into the live state. A missing file gives false
/// silently; a file too short for the record or with a value out of range tells the user,
/// returns false and leaves the live state as it was.
bool LoadYearData(const std::string& path, std::uint64_t position, const YearDataState& state, Host& host);

} // namespace ravik
