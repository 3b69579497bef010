/*
 * Converts the live model and hunt state to and from one fixed-size binary record. composeYearData
 * writes the blocks in a set order and parseYearData reads them in the same order, so the two
 * lists must change together. SaveYearData and LoadYearData put that record at a byte position of
 * a file and report failure to the user through the host.
 */
#include "storage/YearData.h"

#include "storage/BinaryFile.h"
#include "storage/StoredRanges.h"

#include <filesystem>

namespace ravik {

namespace {

const char* const SaveFailed = "Kan inte skriva till fil på disk som används för att spara in årsdata!";
const char* const LoadFailed = "Kan inte öppna fil på disk som används för att ladda in årsdata!";

} // namespace

std::vector<std::uint8_t> composeYearData(const YearDataState& s)
{
    ByteWriter w;
    writeSeasonStateBlocks(w, s.model, s.hunt, s.targets, s.calibration);
    writeLandUseBlock(w, s.model, s.calibration, s.hunt);
    writeAreaHeaderBlock(w, s.header);
    writeChanceAndTargetsBlocks(w, s.model, s.hunt, s.targets);
    writeTrafficBlock(w, s.hunt);
    writeSavedControlPositions(w, s.savedPositions);
    writeHuntingAreaKha(w, s.model);
    return w.data();
}

bool parseYearData(const std::vector<std::uint8_t>& bytes, std::size_t offset, const YearDataState& s)
{
    // The size check is written as a subtraction so that a large offset cannot wrap. For example,
    // 100 bytes at offset 90 leave 10, fewer than the 5281 the record needs.
    if (offset > bytes.size() || bytes.size() - offset < YearDataSize)
        return false;
    // Read into copies and take them only when the whole record was read.
    ModelState model = s.model;
    HuntState hunt = s.hunt;
    TargetSet targets = s.targets;
    CalibrationState calibration = s.calibration;
    AreaHeaderRecord header = s.header;
    SavedControlArray saved = s.savedPositions;

    ByteReader r(bytes, offset);
    readSeasonStateBlocks(r, model, hunt, targets, calibration);
    readLandUseBlock(r, model, calibration, hunt);
    readAreaHeaderBlock(r, header);
    readChanceAndTargetsBlocks(r, model, hunt, targets);
    readTrafficBlock(r, hunt);
    readSavedControlPositions(r, saved);
    readHuntingAreaKha(r, model);
    // The reads must consume exactly YearDataSize bytes; any other count means the blocks no
    // longer add up to the record.
    if (!r.ok() || r.position() - offset != YearDataSize)
        return false;
    // A value the model cannot hold refuses the whole record, before any of it is taken.
    if (!yearDataOutOfRange({model, hunt, targets, calibration, header, saved}).empty())
        return false;

    // The state's members are references, so these assignments change the caller's live objects
    // even though the state itself is passed as const.
    s.model = std::move(model);
    s.hunt = std::move(hunt);
    s.targets = std::move(targets);
    s.calibration = std::move(calibration);
    s.header = std::move(header);
    s.savedPositions = saved;
    return true;
}

bool SaveYearData(const std::string& path, std::uint64_t position, const YearDataState& state, Host& host)
{
    if (!writeFileAt(path, position, composeYearData(state))) {
        host.showMessage(SaveFailed, "Ravik");
        return false;
    }
    return true;
}

bool LoadYearData(const std::string& path, std::uint64_t position, const YearDataState& state, Host& host)
{
    // A store that is missing cannot be read either: the same message as for a short one.
    const auto bytes = readFileBytes(path);
    // Checking position against the file size first keeps the cast to size_t from narrowing a
    // value that would not fit.
    if (!bytes || position > bytes->size() || !parseYearData(*bytes, static_cast<std::size_t>(position), state)) {
        host.showMessage(LoadFailed, "Ravik");
        return false;
    }
    return true;
}

} // namespace ravik
