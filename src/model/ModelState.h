#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ravik {

/// Ages 0..20: index 0 holds the calves of the year; the yearly step carries animals up to 19.
constexpr int AgeCount = 21;
/// Harvest and weight tables have two extra entries (0..21).
constexpr int HarvestAgeCount = 22;

using AgeArray = std::array<double, AgeCount>;
using HarvestAgeArray = std::array<double, HarvestAgeCount>;

/// The predator record: kill rates, this year's kills and the per-year series drawn on the
/// predator chart (element 0 = the year being simulated).
struct TRov
{
    std::int32_t Vargmortalitet = 120; // moose killed per wolf territory and year
    std::int32_t Bjornmortalitet = 6;  // calves killed per adult bear and year
    std::int32_t Vargdodade = 0;       // moose killed by wolves this year
    std::int32_t Bjorndodade = 0;      // calves killed by bears this year
    std::vector<double> Vargrevir;     // wolf territories per year
    std::vector<double> Bjornpop;      // whole bear population per year
    bool Changed = false;              // the user has edited the series
};

/// One stock of the run's controller, integrated by improved Euler (see Eulerunit).
struct TStock
{
    std::vector<double> input;  // inflow terms (one entry)
    std::vector<double> Output; // outflow terms (one entry, always 0)
    double X1 = 0;              // level at the start of a substep
    double X2 = 0;              // unused
    double Level = 0;
    double Eul1 = 0;
    double Eul2 = 0;
    bool Nonneg = false;        // level clamped at 0
};

/// The one moose population the program simulates: the population by sex and age in summer
/// and winter, the flows and rate tables, the parameters, the totals of the latest year, the
/// run state of the harvest controller and the model's flags. Defaults are those of a first start.
struct ModelState
{
    // Population by age.
    AgeArray WinterFemales{};
    AgeArray WinterMales{};
    AgeArray SummerFemales{};
    AgeArray SummerMales{};

    // Flows of the latest step.
    AgeArray SummerDeathsFemales{};
    AgeArray SummerDeathsMales{};
    AgeArray WinterDeathsFemales{};
    AgeArray WinterDeathsMales{};
    HarvestAgeArray HarvestFemalesByAge{};
    HarvestAgeArray HarvestMalesByAge{};

    // Rate tables.
    AgeArray Fecundity{};
    AgeArray MortalityByAgeFemales{};
    AgeArray MortalityByAgeMales{};
    HarvestAgeArray SlaughterWeightFemales{};
    HarvestAgeArray SlaughterWeightMales{};
    std::array<double, 10> FoodHistory{}; // food index 1 - density/capacity, newest at 0

    // Parameters.
    double YoungForestShare = 5.0;       // %
    std::int32_t UrbanShare = 0;         // %
    std::int32_t OpenLandShare = 30;     // %
    std::int32_t ForestLandShare = 65;   // %
    std::int32_t YoungForestConstant = 5;
    double AreaCarryingCapacity = 220;   // tenths of a moose per 1000 ha at food value 1
    double CurrentCarryingCapacity = 26.4; // moose per 1000 ha
    double FemaleCalfShare = 0.48;
    std::int32_t CowMortalityPct = 2;
    std::int32_t BullMortalityPct = 2;
    double CalfSummerMortality = 0.03;
    double CalfWinterMortality = 0.03;
    std::int32_t BullWeightSetting = 185;
    std::int32_t CowWeightSetting = 165;
    std::int32_t CalfWeightBull = 65;
    std::int32_t CalfWeightCow = 60;
    double WeightFactorBull = 1.0;
    double WeightFactorCow = 1.0;
    double FecundityFactor = 0.6;
    double TargetWinterDensity = 8.0;
    double BullShareGoal = 0.40;
    std::uint32_t CalfShareTarget = 50;  // % of the total harvest
    double CalfInsurance = 0.0;
    std::int32_t HuntingAreaKha = 250;
    std::int32_t LandAreaHa = 250000;
    TRov Rov;
    /// Number of winters the food index is averaged over (a hidden setting, fixed at 2).
    int FoodYearsAveraged = 2;

    // Totals and results of the latest step.
    double SummerCows = 0, SummerBulls = 0, SummerAdults = 0, SummerCalves = 0, SummerTotal = 40.0;
    double SummerDensity = 0;
    double SummerBullShare = 0;
    double CalvesBorn = 0;
    double CalvesPerCow = 0.68;
    double WinterCows = 0, WinterBulls = 0, WinterAdults = 0, WinterCalves = 0, WinterTotal = 30.0;
    double WinterDensity = 0;
    double WinterCowMeanAge = 0, WinterBullMeanAge = 0;
    double HarvestCows = 0, HarvestBulls = 0, HarvestAdults = 0, HarvestCalves = 0, HarvestTotal = 0;
    double HarvestPerKha = 3.0;
    double HarvestCowMeanAge = 0, HarvestBullMeanAge = 0;
    double HarvestCapitalBulls = 0;
    double HarvestWeightCows = 0, HarvestWeightBulls = 0, HarvestWeightCalves = 0;
    double OtherDeathsSummerCows = 0, OtherDeathsSummerBulls = 0, OtherDeathsSummerTotal = 0;
    double OtherDeathsWinterCows = 0, OtherDeathsWinterBulls = 0, OtherDeathsWinterAdults = 0;
    double OtherDeathsSummerCalves = 0, OtherDeathsWinterCalves = 0; // set by the season phases
    double NaturalDeathsSummerCows = 0, NaturalDeathsSummerBulls = 0;
    double NaturalDeathsWinterCows = 0, NaturalDeathsWinterBulls = 0;
    double SummerMortalityCows = 0, SummerMortalityBulls = 0;
    double WinterMortalityCows = 0, WinterMortalityBulls = 0;
    std::int32_t StepCount = 0;

    // Run state of the harvest controller.
    std::vector<TStock> Stocks;
    double HarvestRate = 0;
    double SimulatedDensity = 0;
    double DensityControl = 0;
    double DensityChange = 0;
    double ControlGain = 0;
    double BullShareAdjust = 0;
    std::int32_t TickCount = 0;
    std::int32_t YearsPerTick = 1000;
    double TickDensityChange = 0;

    // The strategy values of the page "Teori och Strategi" (they feed the indicators only).
    double TheoryHarvest = 3.0;
    double TheoryReproduction = 0.68;

    // Flags.
    bool Initialising = false;
    bool HuntMode = false;
    bool AreaLoaded = false;
    bool RunFinished = false;
    bool ParametersChanged = false;
};

} // namespace ravik
