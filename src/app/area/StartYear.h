#pragma once

#include <cstdint>

#include "areadata/ServerFetch.h"

namespace ravik {

class Workspace;

// The start year of a loaded area: the start-year list of the page "Område", the averages
// around the chosen year, the calibration stored on the data server for it, and what runs next
// (the replay of the history, the estimation, or the base estimation first).

/// Who chose the start year: the list itself, the end of an area import, the opening of an area
/// file (which starts nothing), or the start-year sweep.
enum class StartYearSender { List, AreaEntry, OpenAreaFile, Sweep };

/// Fills the start-year list from the year records (the years of records 2 … YearsWithHarvest
/// − 4) and enables it.
void FillStartYearList(Workspace& ws);

/// The change handler of the start-year list: works on the selected entry.
void Combo_StartyearChange(Workspace& ws, StartYearSender sender);

/// Asks the data server for the calibration stored for the area and start year. Returns true and
/// stores it in the start year's record only when the whole answer could be read.
bool LoadStoredCalibration(Workspace& ws, std::int32_t countyCode, std::int32_t areaNumber, std::int32_t year,
                           const MortalitySettings& m);

/// The label "Förändring älgbonitet: … % per år" for the capacity trend in force.
void ShowCapacityTrend(Workspace& ws);

/// A stored calibration fits well enough above this to be replayed without a new estimation.
inline constexpr double GoodStoredFit = 0.7;

} // namespace ravik
