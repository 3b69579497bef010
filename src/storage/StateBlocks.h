#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "areadata/AreaRecords.h"
#include "calibration/CalibrationState.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "hunt/HuntState.h"
#include "hunt/TargetSet.h"
#include "model/Controls.h"
#include "model/ModelState.h"

namespace ravik {

// State blocks: fixed groups of model state that the binary files (the season store, the area
// files, the scenario files and "Data.vrd") are composed of. Each block has one writer that
// appends its fields in file order and one reader that reads them back. Reserved fields are
// written as zero and skipped when read. On a short input a reader fills in zeros past the
// end and ByteReader::ok() turns false, so a caller reads into a scratch copy and checks ok()
// before it takes the result.

constexpr std::size_t PopulationBlockSize = 2608;
constexpr std::size_t AgeHarvestBlockSize = 704;
constexpr std::size_t GoalsAndTargetsBlockSize = 48;
constexpr std::size_t FecundityStateBlockSize = 104;
constexpr std::size_t SummerBlockSize = 160;
constexpr std::size_t WinterBlockSize = 136;
constexpr std::size_t HarvestBlockSize = 104;
constexpr std::size_t ChancesBlockSize = 32;
constexpr std::size_t LandUseBlockSize = 72;
constexpr std::size_t AreaHeaderBlockSize = 128;
constexpr std::size_t TrafficBlockSize = 16;
constexpr std::size_t SavedControlPositionsSize = 88;
constexpr std::size_t TargetsGridBlockSize = 1001;
constexpr std::size_t HarvestWeightsSize = 24;

/// Characters of a name in the area header and of a cell in the targets grid.
constexpr std::size_t AreaNameLength = 20;
constexpr std::size_t TargetsCellLength = 10;

/// The 22 saved control positions, in the order the files keep them: Trk_density,
/// trk_ungskog, trk_impediment, Trk_Kalvskytte, Trk_tjurandel, trk_slaktvikttjur,
/// trk_tjurdodlighet, Trk_kalvdodlighetsommar, Trk_Kalvdodlighetvinter, trk_kododlighet,
/// Trk_Slaktviktko, trk_taggar, trk_kviga, trk_sexratio, Trk_barkraftovrig,
/// Trk_ungskogskonstant, trk_korisk, trk_harvest, trk_reprod, the selected index of
/// Combo_Startyear, Trk_vargmortalitet, Trk_bjornmortalitet (`SavedControlOrder`).
constexpr std::size_t SavedControlCount = 22;
using SavedControlArray = std::array<std::int32_t, SavedControlCount>;
constexpr std::array<ControlId, SavedControlCount> SavedControlOrder = {
    ControlId::Trk_density,          ControlId::trk_ungskog,          ControlId::trk_impediment,
    ControlId::Trk_Kalvskytte,       ControlId::Trk_tjurandel,        ControlId::trk_slaktvikttjur,
    ControlId::trk_tjurdodlighet,    ControlId::Trk_kalvdodlighetsommar, ControlId::Trk_Kalvdodlighetvinter,
    ControlId::trk_kododlighet,      ControlId::Trk_Slaktviktko,      ControlId::trk_taggar,
    ControlId::trk_kviga,            ControlId::trk_sexratio,         ControlId::Trk_barkraftovrig,
    ControlId::Trk_ungskogskonstant, ControlId::trk_korisk,           ControlId::trk_harvest,
    ControlId::trk_reprod,           ControlId::Combo_Startyear,      ControlId::Trk_vargmortalitet,
    ControlId::Trk_bjornmortalitet,
};

/// Population by sex and age, the deaths of the latest step, the fecundity table and the
/// calves-at-foot counts.
void writePopulationBlock(ByteWriter& w, const ModelState& model, const HuntState& hunt);
void readPopulationBlock(ByteReader& r, ModelState& model, HuntState& hunt);

/// Harvest by age and slaughter weights by age, 22 entries each.
void writeAgeHarvestBlock(ByteWriter& w, const ModelState& model);
void readAgeHarvestBlock(ByteReader& r, ModelState& model);

/// The seven management goals and the target set (32-bit reals).
void writeGoalsAndTargetsBlock(ByteWriter& w, const TargetSet& targets);
void readGoalsAndTargetsBlock(ByteReader& r, TargetSet& targets);

/// Fecundity and weight factors and the food history.
void writeFecundityStateBlock(ByteWriter& w, const ModelState& model);
void readFecundityStateBlock(ByteReader& r, ModelState& model);

/// Summer totals and deaths, and the sum of the simulated densities of the latest fit.
void writeSummerBlock(ByteWriter& w, const ModelState& model, const CalibrationState& calibration);
void readSummerBlock(ByteReader& r, ModelState& model, CalibrationState& calibration);

/// Winter totals, mean ages and deaths.
void writeWinterBlock(ByteWriter& w, const ModelState& model);
void readWinterBlock(ByteReader& r, ModelState& model);

/// Harvest totals of the latest season, including the first week's.
void writeHarvestBlock(ByteWriter& w, const ModelState& model, const HuntState& hunt);
void readHarvestBlock(ByteReader& r, ModelState& model, HuntState& hunt);

/// Opportunity counters of the latest season and the cow-sparing chance.
void writeChancesBlock(ByteWriter& w, const HuntState& hunt);
void readChancesBlock(ByteReader& r, HuntState& hunt);

/// Land-use shares, site quality and the carrying capacities.
void writeLandUseBlock(ByteWriter& w, const ModelState& model, const CalibrationState& calibration,
                       const HuntState& hunt);
void readLandUseBlock(ByteReader& r, ModelState& model, CalibrationState& calibration, HuntState& hunt);

/// The header record of the loaded area; names are cut to 20 characters.
void writeAreaHeaderBlock(ByteWriter& w, const AreaHeaderRecord& header);
void readAreaHeaderBlock(ByteReader& r, AreaHeaderRecord& header);

/// Traffic deaths of the latest season.
void writeTrafficBlock(ByteWriter& w, const HuntState& hunt);
void readTrafficBlock(ByteReader& r, HuntState& hunt);

/// The 22 saved control positions.
void writeSavedControlPositions(ByteWriter& w, const SavedControlArray& positions);
void readSavedControlPositions(ByteReader& r, SavedControlArray& positions);

/// Texts of columns 1 to 7, rows 0 to 12 of the harvest-targets grid, column by column; a cell
/// is cut to 10 characters. Column 0 is not stored and is left as it is when read.
void writeTargetsGridBlock(ByteWriter& w, const TargetSet& targets);
void readTargetsGridBlock(ByteReader& r, TargetSet& targets);

// Single values stored between the blocks.

void writeCalfShareTarget(ByteWriter& w, const ModelState& model);   // uint32
void readCalfShareTarget(ByteReader& r, ModelState& model);
void writeFemaleCalfShare(ByteWriter& w, const ModelState& model);   // real
void readFemaleCalfShare(ByteReader& r, ModelState& model);
void writeCalfSummerMortality(ByteWriter& w, const ModelState& model); // real
void readCalfSummerMortality(ByteReader& r, ModelState& model);
void writeCalfWinterMortality(ByteWriter& w, const ModelState& model); // real
void readCalfWinterMortality(ByteReader& r, ModelState& model);
void writeCalvesPerCow(ByteWriter& w, const ModelState& model);      // real
void readCalvesPerCow(ByteReader& r, ModelState& model);
void writeHuntingAreaKha(ByteWriter& w, const ModelState& model);    // int32
void readHuntingAreaKha(ByteReader& r, ModelState& model);
void writeChancesPerAnimal(ByteWriter& w, const HuntState& hunt);    // real
void readChancesPerAnimal(ByteReader& r, HuntState& hunt);
void writeChanceNo(ByteWriter& w, const HuntState& hunt);            // int32
void readChanceNo(ByteReader& r, HuntState& hunt);
void writeSeasonChances(ByteWriter& w, const HuntState& hunt);       // int32
void readSeasonChances(ByteReader& r, HuntState& hunt);
/// HarvestWeightBulls, HarvestWeightCows, HarvestWeightCalves: three reals, 24 bytes.
void writeHarvestWeights(ByteWriter& w, const ModelState& model);
void readHarvestWeights(ByteReader& r, ModelState& model);

// Two runs of blocks that the year-data record and the area file keep in the same order.
/// The season's state, from the population block through the chances block.
void writeSeasonStateBlocks(ByteWriter& w, const ModelState& model, const HuntState& hunt, const TargetSet& targets,
                            const CalibrationState& calibration);
void readSeasonStateBlocks(ByteReader& r, ModelState& model, HuntState& hunt, TargetSet& targets,
                           CalibrationState& calibration);
/// The hunt's chances and the targets grid: ChanceNo, SeasonChances, the harvest weights, the chances
/// per animal and the targets grid block.
void writeChanceAndTargetsBlocks(ByteWriter& w, const ModelState& model, const HuntState& hunt,
                                 const TargetSet& targets);
void readChanceAndTargetsBlocks(ByteReader& r, ModelState& model, HuntState& hunt, TargetSet& targets);

} // namespace ravik
