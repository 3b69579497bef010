#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "areadata/AreaRecords.h"
#include "core/Host.h"
#include "storage/StateBlocks.h"

namespace ravik {

/// An area file ("*.omr"): everything loaded or worked out for one management area, so that it
/// can be reopened without the data server. The area header, land use, saved control positions
/// and the model and hunt state (the blocks of a year-data record in their own order), the
/// predator record with its two series (n years each), and the area's year records
/// AreaYears[0 .. m − 1] with m = YearsWithHarvest + 1. Exactly 5293 + 16n + 208m bytes.
constexpr std::size_t AreaFileFixedSize = 5293;
inline constexpr const char* AreaFileSaveFailed =
    "Kan inte skriva till fil på disk som används för att spara in årsdata!";
inline constexpr const char* AreaFileReadFailed =
    "Kan inte öppna fil på disk som används för att ladda in årsdata!";

/// What opening the area file at `path` tells when the file is there but cannot be taken: it
/// names the file and says whether it could not be read or is damaged.
std::string AreaFileDamagedMessage(const std::string& path, bool readable);

/// The live state an area file is written from and read into.
struct AreaFileState
{
    ModelState& model;
    HuntState& hunt;
    TargetSet& targets;
    CalibrationState& calibration;
    AreaHeaderRecord& header;
    SavedControlArray& savedPositions;
    std::vector<TStatistics>& years;
};

/// The file's bytes, in file order. The bear series is written with the wolf series' length
/// (cut or padded with zeros); the year records AreaYears[0 .. YearsWithHarvest] likewise.
std::vector<std::uint8_t> composeAreaFile(const AreaFileState& state);

/// Reads a whole area file into `state`, all or nothing: the state changes only when every
/// block was there, the series' byte size is 8 × n, the records' byte size is 208 × m, and the
/// records agree with the header (m = YearsWithHarvest + 1, at least one year) and every value
/// lies in its range (`areaFileOutOfRange`). Returns false and leaves the state as it was
/// otherwise. Bytes after the records are not read.
bool parseAreaFile(const std::vector<std::uint8_t>& bytes, const AreaFileState& state);

/// `SaveAreaFile`: writes the file, replacing an old one only once the whole new file is
/// written. On failure tells the user and returns false. The caller stores the control
/// positions and the start year's calibration first.
bool SaveAreaFile(const std::string& path, const AreaFileState& state, Host& host);

/// `ReadAreaFile`: a missing file gives false silently; a file that cannot be read whole or holds
/// a value out of range gives a warning naming the file (AreaFileDamagedMessage), false, and leaves
/// the live state as it was.
bool ReadAreaFile(const std::string& path, const AreaFileState& state, Host& host);

} // namespace ravik
