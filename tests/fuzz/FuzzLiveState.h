#pragma once

// What the file-reader fuzz targets share: the one routine the storage sources they compile
// need from the hunt, and the live state of a session the readers fill.

#include <memory>
#include <vector>

#include "areadata/AreaRecords.h"
#include "calibration/CalibrationState.h"
#include "hunt/HuntState.h"
#include "hunt/TargetSet.h"
#include "model/ModelState.h"
#include "storage/AreaFile.h"
#include "storage/YearData.h"

// The reader never looks at the initial texts of the targets grid (see tests/CMakeLists.txt).
ravik::TargetsGridTexts ravik::initialTargetsGrid()
{
    ravik::TargetsGridTexts grid;
    return grid;
}

namespace ravik::fuzz {

// The live state of a session. Made on the heap: clang 14 crashes on a HuntState declared as a
// local variable.
struct Live
{
    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
    std::unique_ptr<HuntState> hunt = std::make_unique<HuntState>();
    std::unique_ptr<TargetSet> targets = std::make_unique<TargetSet>();
    std::unique_ptr<CalibrationState> calibration = std::make_unique<CalibrationState>();
    std::unique_ptr<AreaHeaderRecord> header = std::make_unique<AreaHeaderRecord>();
    SavedControlArray saved{};
    std::vector<TStatistics> years;

    YearDataState state() { return {*model, *hunt, *targets, *calibration, *header, saved}; }
    AreaFileState areaState() { return {*model, *hunt, *targets, *calibration, *header, saved, years}; }
};

} // namespace ravik::fuzz
