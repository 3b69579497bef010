#pragma once

#include "storage/AreaFile.h"
#include "storage/YearData.h"

#include <vector>

namespace ravik::test {

/// The live state blocks that the year-data record and the area file are read into and written
/// from, at their defaults: a test sets the fields it looks at.
struct LiveState
{
    ModelState model;
    HuntState hunt;
    TargetSet targets;
    CalibrationState calibration;
    AreaHeaderRecord header;
    SavedControlArray saved{};

    /// The blocks as the year-data record's functions take them.
    YearDataState state();
    /// The blocks with the statistics `years` as the area file's functions take them.
    AreaFileState areaState(std::vector<TStatistics>& years);
};

} // namespace ravik::test
