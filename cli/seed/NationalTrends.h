#pragma once

#include <array>

#include "seed/SeedYears.h"

namespace ravik::cli::seed {

// National harvest the areas add up to, moose shot per year. Shaped after the published
// national totals (about 96 000 in 2012, 57 000 in 2024), rounded; not official figures.
inline constexpr std::array<double, YearCount> NationalHarvest = {
    96000, 90500, 87500, 82000, 84500, 85500, 83000, 82500, 82000, 80500, 76500, 69000, 57000, 55000};
// Wolf territories and bears relative to their 2016 level: wolves grew until the early 2020s and
// were cut back by licensed hunts; the bear population has fallen slowly.
inline constexpr std::array<double, YearCount> WolfTrend = {
    0.80, 0.85, 0.90, 0.95, 1.00, 1.05, 1.08, 1.10, 1.12, 1.15, 1.15, 1.05, 0.95, 0.95};
inline constexpr std::array<double, YearCount> BearTrend = {
    1.05, 1.04, 1.02, 1.00, 0.98, 0.96, 0.94, 0.92, 0.90, 0.88, 0.86, 0.82, 0.79, 0.77};

} // namespace ravik::cli::seed
