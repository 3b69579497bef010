#include "storage/YearData.h"

#include "storage/BinaryFile.h"

#include <filesystem>

namespace ravik {

namespace {

const char* const SaveFailed = "Kan inte skriva till fil på disk som används för att spara in årsdata!";
const char* const LoadFailed = "Kan inte öppna fil på disk som används för att ladda in årsdata!";

} // namespace

std::vector<std::uint8_t> composeYearData(const YearDataState& s)
{
    ByteWriter w;
    writePopulationBlock(w, s.model, s.hunt);
    writeAgeHarvestBlock(w, s.model);
    writeGoalsAndTargetsBlock(w, s.targets);
    writeFecundityStateBlock(w, s.model);
    writeCalfShareTarget(w, s.model);
    writeSummerBlock(w, s.model, s.calibration);
    writeFemaleCalfShare(w, s.model);
    writeCalfSummerMortality(w, s.model);
    writeCalfWinterMortality(w, s.model);
    writeWinterBlock(w, s.model);
    writeCalvesPerCow(w, s.model);
    writeHarvestBlock(w, s.model, s.hunt);
    writeChancesBlock(w, s.hunt);
    writeLandUseBlock(w, s.model, s.calibration, s.hunt);
    writeAreaHeaderBlock(w, s.header);
    writeChanceNo(w, s.hunt);
    writeSeasonChances(w, s.hunt);
    writeHarvestWeights(w, s.model);
    writeChancesPerAnimal(w, s.hunt);
    writeTargetsGridBlock(w, s.targets);
    writeTrafficBlock(w, s.hunt);
    writeSavedControlPositions(w, s.savedPositions);
    writeHuntingAreaKha(w, s.model);
    return w.data();
}

bool parseYearData(const std::vector<std::uint8_t>& bytes, std::size_t offset, const YearDataState& s)
{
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
    readPopulationBlock(r, model, hunt);
    readAgeHarvestBlock(r, model);
    readGoalsAndTargetsBlock(r, targets);
    readFecundityStateBlock(r, model);
    readCalfShareTarget(r, model);
    readSummerBlock(r, model, calibration);
    readFemaleCalfShare(r, model);
    readCalfSummerMortality(r, model);
    readCalfWinterMortality(r, model);
    readWinterBlock(r, model);
    readCalvesPerCow(r, model);
    readHarvestBlock(r, model, hunt);
    readChancesBlock(r, hunt);
    readLandUseBlock(r, model, calibration, hunt);
    readAreaHeaderBlock(r, header);
    readChanceNo(r, hunt);
    readSeasonChances(r, hunt);
    readHarvestWeights(r, model);
    readChancesPerAnimal(r, hunt);
    readTargetsGridBlock(r, targets);
    readTrafficBlock(r, hunt);
    readSavedControlPositions(r, saved);
    readHuntingAreaKha(r, model);
    if (!r.ok() || r.position() - offset != YearDataSize)
        return false;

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
    if (!bytes || position > bytes->size() || !parseYearData(*bytes, static_cast<std::size_t>(position), state)) {
        host.showMessage(LoadFailed, "Ravik");
        return false;
    }
    return true;
}

} // namespace ravik
