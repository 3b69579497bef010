#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/ModelState.h"

namespace ravik {

using AgeCountArray = std::array<std::int32_t, AgeCount>;

/// State of the hunting seasons: the season counter, the calves-at-foot counts and the
/// counters and results of the latest hunt.
struct HuntState
{
    /// Hunting seasons run, 0 before the first.
    std::int32_t SeasonIndex = 0;
    /// Seasons are stepped by hand: the week rules apply in historical seasons too, and a
    /// replay of the history does not go on by itself.
    bool ManualSeasons = false;

    // Calves at foot: females of each age followed by no, one or two calves this season. They
    // carry over from season to season; only the ages 1 to 19 are ever written.
    AgeCountArray CowsNoCalf{};
    AgeCountArray CowsOneCalf{};
    AgeCountArray CowsTwoCalves{};

    // The population after the summer phase, kept while the hunt removes animals from the
    // summer arrays so that the winter phase can put the pre-hunt numbers back.
    AgeArray FemalesPreHunt{};
    AgeArray MalesPreHunt{};

    /// Animals shot as a percentage of the season quota, rounded.
    std::int32_t TargetUtilisation = 0;

    // Harvest at the end of the first hunting week.
    double Week1HarvestBulls = 0;
    double Week1HarvestCows = 0;
    double Week1HarvestCalves = 0;
    double Week1BullChanceShare = 0; // bulls' share of the bull and cow opportunities in week 1

    // Opportunities of the latest season, and those at which the quota allowed a shot.
    std::int32_t LegalChancesBulls = 0;
    std::int32_t LegalChancesCows = 0;
    std::int32_t LegalChancesCalves = 0;
    std::int32_t ChancesBulls = 0;
    std::int32_t ChancesCows = 0;
    std::int32_t ChancesCalves = 0;
    double CowSparing = 0.5; // chance that a calf-less female is spared without cow quota

    // Traffic deaths of the latest season.
    std::uint16_t TrafficBulls = 0;
    std::uint16_t TrafficCows = 0;
    std::uint16_t TrafficCalves = 0;

    // Size of the season in opportunities.
    double ChancesPerAnimal = 0;   // opportunities per animal of the summer population
    std::int32_t ChanceNo = 0;     // opportunities taken so far; after the season, those used
    std::int32_t SeasonChances = 0;

    // Taken when hunting starts: the capacity setting and young forest (read by the year chart
    // and the calibration upload), and the target density of a hunt on historical data.
    double HuntStartCapacity = 0;
    double HuntStartYoungForest = 0;
    double HuntStartTargetDensity = 0;

    /// Columns 1 to 7, rows 0 to 12 of the targets grid before the latest forward step, so a
    /// step back can put the targets back.
    std::array<std::array<std::string, 13>, 7> GridBackup{};

    // Carrying capacities taken when a hunt on historical data starts (0 when none started).
    double HuntStartCurrentCapacity = 0;
    double HuntStartCapacityHistory = 0;
};

} // namespace ravik
