#pragma once

#include <cstdint>

#include "areadata/AreaRecords.h"
#include "areadata/ServerFetch.h"

namespace ravik {

class Workspace;

// The model settings an area's statistics give: the averages around the start year, the land
// use, hunting area, harvest, reproduction, weights and mortality they set.

/// The mortality settings the area requests carry, from the controls as they stand.
MortalitySettings CurrentMortalitySettings(const Workspace& ws);

/// The averages around the start year and over the last three years with a harvest.
void AverageAroundYear(Workspace& ws, std::int32_t firstYear, std::int32_t count);
void AverageRecentYears(Workspace& ws, std::int32_t lastIndex);

/// Land-use shares, hunting area and the controls from the averages (the mortality settings
/// too unless `keepMortality`). Called with the controls' handlers quiet (`Initialising`).
void SetModelFromStatistics(Workspace& ws, bool keepMortality);

/// A value rounded to a whole number for a setting: 0 when it is not finite, and within 32 bits.
std::int32_t ClampedRound(double x);

/// The model settings of an import need a land area and a hunting area to divide by.
bool SettingsComputable(const AreaHeaderRecord& h);

} // namespace ravik
