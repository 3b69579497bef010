/*
 * Writes and reads an area file as one byte stream: the state blocks shared with year-data
 * records, then the predator record with its two year series, then the year records, each array
 * preceded by its count and byte size. Reading fills copies of every part and hands them over only
 * when every count checks out, the reader reports no error and areaFileOutOfRange finds nothing,
 * so a refused file changes nothing.
 */
#include "storage/AreaFile.h"

#include "storage/BinaryFile.h"
#include "storage/StoredRanges.h"
#include "storage/YearRecordBlock.h"

#include <filesystem>
#include <algorithm>
#include <optional>

namespace ravik {

namespace {

constexpr std::size_t SeriesEntrySize = 8;

void writeSeries(ByteWriter& w, const std::vector<double>& series, std::size_t n)
{
    // Shorter series are padded with 0.0 up to `n`, and longer ones are cut at `n`: with n 5 and a
    // 3-value series, two zeros follow.
    for (std::size_t i = 0; i < n; ++i)
        w.f64(i < series.size() ? series[i] : 0.0);
}

// Everything up to the predator record: the same blocks as a year-data record, in the order
// of an area file.
void writeStateBlocks(ByteWriter& w, const AreaFileState& s)
{
    // readStateBlocks must read these blocks in exactly this order.
    writeAreaHeaderBlock(w, s.header);
    writeLandUseBlock(w, s.model, s.calibration, s.hunt);
    writeSavedControlPositions(w, s.savedPositions);
    writeSeasonStateBlocks(w, s.model, s.hunt, s.targets, s.calibration);
    writeChanceAndTargetsBlocks(w, s.model, s.hunt, s.targets);
}

void readStateBlocks(ByteReader& r, ModelState& model, HuntState& hunt, TargetSet& targets,
                     CalibrationState& calibration, AreaHeaderRecord& header, SavedControlArray& saved)
{
    readAreaHeaderBlock(r, header);
    readLandUseBlock(r, model, calibration, hunt);
    readSavedControlPositions(r, saved);
    readSeasonStateBlocks(r, model, hunt, targets, calibration);
    readChanceAndTargetsBlocks(r, model, hunt, targets);
}

// A count and its byte size as the file gives them: the count when the size is `entry` times
// the count and that many bytes are left, nothing otherwise.
std::optional<std::size_t> checkedCount(std::int32_t count, std::int32_t byteSize, std::size_t entry,
                                        std::size_t available, std::size_t copies)
{
    if (count < 0 || byteSize < 0)
        return std::nullopt;
    // The checks run in 64 bits, so a count near the int32 maximum, times eight and times two
    // copies, cannot overflow. For example, count 3, size 24, entry 8 and two copies need 48 bytes
    // left.
    const auto n = static_cast<std::uint64_t>(count);
    if (static_cast<std::uint64_t>(byteSize) != n * entry)
        return std::nullopt;
    if (n * entry * copies > available)
        return std::nullopt;
    return static_cast<std::size_t>(n);
}

} // namespace

std::vector<std::uint8_t> composeAreaFile(const AreaFileState& s)
{
    ByteWriter w;
    writeStateBlocks(w, s);
    const TRov& rov = s.model.Rov;
    w.i32(rov.Vargmortalitet);
    w.i32(rov.Bjornmortalitet);
    w.i32(rov.Vargdodade);
    w.i32(rov.Bjorndodade);
    // Both series are written at Vargrevir's length, so a single count and size cover both of
    // them.
    const std::size_t n = rov.Vargrevir.size();
    w.i32(static_cast<std::int32_t>(n));
    w.i32(static_cast<std::int32_t>(SeriesEntrySize * n));
    writeSeries(w, rov.Vargrevir, n);
    writeSeries(w, rov.Bjornpop, n);
    // This writes record 0 plus one per harvest year: YearsWithHarvest 4 writes five records, with
    // missing ones as empty statistics; a negative value writes just one.
    const std::size_t m = static_cast<std::size_t>(std::max(0, s.header.YearsWithHarvest) + 1);
    w.i32(static_cast<std::int32_t>(m));
    w.i32(static_cast<std::int32_t>(YearRecordSize * m));
    const TStatistics empty{};
    for (std::size_t i = 0; i < m; ++i)
        writeYearRecord(w, i < s.years.size() ? s.years[i] : empty);
    return w.data();
}

bool parseAreaFile(const std::vector<std::uint8_t>& bytes, const AreaFileState& s)
{
    // Read into copies and take them only when the whole file was read and checked.
    ModelState model = s.model;
    HuntState hunt = s.hunt;
    TargetSet targets = s.targets;
    CalibrationState calibration = s.calibration;
    AreaHeaderRecord header = s.header;
    SavedControlArray saved = s.savedPositions;

    ByteReader r(bytes);
    readStateBlocks(r, model, hunt, targets, calibration, header, saved);
    TRov& rov = model.Rov;
    rov.Vargmortalitet = r.i32();
    rov.Bjornmortalitet = r.i32();
    rov.Vargdodade = r.i32();
    rov.Bjorndodade = r.i32();
    const std::int32_t seriesCount = r.i32();
    const std::int32_t seriesBytes = r.i32();
    if (!r.ok())
        return false;
    // Vargrevir and Bjornpop share this one count, so both copies must fit in what is left.
    const auto n = checkedCount(seriesCount, seriesBytes, SeriesEntrySize, r.remaining(), 2);
    if (!n)
        return false;
    rov.Vargrevir.assign(*n, 0.0);
    rov.Bjornpop.assign(*n, 0.0);
    for (double& v : rov.Vargrevir)
        v = r.f64();
    for (double& v : rov.Bjornpop)
        v = r.f64();

    const std::int32_t recordCount = r.i32();
    const std::int32_t recordBytes = r.i32();
    if (!r.ok())
        return false;
    // For example, a header with YearsWithHarvest 4 needs exactly five records; fewer than two,
    // meaning no harvest year, is refused.
    const auto m = checkedCount(recordCount, recordBytes, YearRecordSize, r.remaining(), 1);
    // The start-year list and the area page read the records 1 … YearsWithHarvest.
    if (!m || *m < 2 || static_cast<std::int64_t>(*m) != std::int64_t{header.YearsWithHarvest} + 1)
        return false;
    std::vector<TStatistics> years(*m);
    for (TStatistics& y : years)
        readYearRecord(r, y);
    if (!r.ok())
        return false;
    // A value the model cannot hold refuses the whole file, before any of it is taken.
    if (!areaFileOutOfRange({model, hunt, targets, calibration, header, saved, years}).empty())
        return false;

    // Only now is anything stored into `s`; every return above leaves the caller's state as it
    // was.
    s.model = std::move(model);
    s.hunt = std::move(hunt);
    s.targets = std::move(targets);
    s.calibration = std::move(calibration);
    s.header = std::move(header);
    s.savedPositions = saved;
    s.years = std::move(years);
    return true;
}

bool SaveAreaFile(const std::string& path, const AreaFileState& state, Host& host)
{
    // The user is told of a failure here, so callers only need the returned flag.
    if (!replaceFile(path, composeAreaFile(state))) {
        host.showMessage(AreaFileSaveFailed, "Ravik");
        return false;
    }
    return true;
}

bool ReadAreaFile(const std::string& path, const AreaFileState& state, Host& host)
{
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, returns false with no warning.
    if (!std::filesystem::exists(path, ec))
        return false;
    const auto bytes = readFileBytes(path);
    // A file that cannot be read and one that reads but fails parsing get different warnings,
    // chosen by whether any bytes were returned.
    if (!bytes || !parseAreaFile(*bytes, state)) {
        host.showWarning(AreaFileDamagedMessage(path, bytes.has_value()), "Ravik");
        return false;
    }
    return true;
}

std::string AreaFileDamagedMessage(const std::string& path, bool readable)
{
    if (!readable)
        return "Områdesfilen " + path + " kan inte läsas.";
    return "Områdesfilen " + path + " är skadad och kan inte öppnas: den är inte en hel områdesfil från Ravik.";
}

} // namespace ravik
