/*
 * Runs the population model of one simulated area year by year. initialiseModel resets the model
 * from the area's plan, and applyYear sets that year's land use, capacity, predators and calf
 * share. stepYear then runs the year, and truthOf records its outcome, while scalePopulation
 * rescales the winter stock to a given density. applyYear must come before stepYear or
 * scalePopulation, which both use the hunting area it sets.
 */
#include "seed/AreaModel.h"

#include "core/Rounding.h"
#include "model/Processpop.h"
#include "model/Rates.h"
#include "seed/Clamp.h"

#include <algorithm>
#include <cstdint>

namespace ravik::cli::seed {

void initialiseModel(ModelState& m, const AreaPlan& p)
{
    m = ModelState{};
    m.CowMortalityPct = p.cowMortality;
    m.BullMortalityPct = p.bullMortality;
    // Calf mortalities become fractions, while the adult mortalities stay in per cent.
    m.CalfSummerMortality = p.calfSummer / 100.0;
    m.CalfWinterMortality = p.calfWinter / 100.0;
    m.BullWeightSetting = p.bullWeight;
    m.CowWeightSetting = p.cowWeight;
    m.CalfWeightBull = p.calfWeightBull;
    m.CalfWeightCow = p.calfWeightCow;
    Initpop(m);
    ComputeStandardWeights(m);
    m.FoodHistory.fill(0.6);
    m.FecundityFactor = 0.6;
}

void applyYear(ModelState& m, const AreaPlan& p, double youngHa, double capacity, double wolves, double bears,
               int calfShare)
{
    m.LandAreaHa = static_cast<std::int32_t>(p.landHa);
    // Held at no less than 1 thousand hectares, so the densities later divided by it never divide
    // by zero.
    m.HuntingAreaKha = static_cast<std::int32_t>(std::max<std::int64_t>(1, Round(p.huntingHa / 1000)));
    m.UrbanShare = static_cast<std::int32_t>(Round(p.urbanHa * 100 / p.landHa));
    m.OpenLandShare = static_cast<std::int32_t>(Round((p.openAHa + p.openBHa) * 100 / p.landHa));
    m.YoungForestShare = youngHa * 100 / p.landHa;
    // Forest takes what the rounded young forest, urban and open shares leave: young 12.4, urban 3
    // and open 10 give forest 75.
    m.ForestLandShare = 100 - static_cast<std::int32_t>(Round(m.YoungForestShare)) - m.UrbanShare - m.OpenLandShare;
    m.YoungForestConstant = 5;
    m.AreaCarryingCapacity = capacity;
    // The current capacity is computed only after the capacity and the land shares above are set.
    m.CurrentCarryingCapacity = CallCC(m);
    m.Rov.Vargrevir.assign(1, wolves);
    m.Rov.Bjornpop.assign(1, bears);
    m.CalfShareTarget = static_cast<std::uint32_t>(calfShare);
    // Body mass follows the food supply of the latest winter.
    const double food = m.FoodHistory[0];
    // With food 0.6 the factor is 0.9 + 0.096 = 0.996, inside the clamp range.
    m.WeightFactorBull = m.WeightFactorCow = clampd(0.9 + 0.16 * food, 0.88, 1.06);
}

bool stepYear(ModelState& m, double harvestRate, double bullShare)
{
    m.SimulatedDensity = std::max(m.WinterTotal, 1.0) / m.HuntingAreaKha;
    m.HarvestRate = harvestRate;
    // The trial runs on a copy, so m is untouched when it fails.
    ModelState trial = m;
    if (!Processpop(trial, FoodHistoryReset{false}))
        return false;
    // Neither the cows shot nor the adults before the hunt depend on the bulls' goal.
    const double cowsShot = trial.HarvestCows;
    // Example: bullShare 0.55 and 20 cows shot call for 24.4 bulls. With 100 summer bulls, 75.6
    // stay; 120 summer cows leave 100, which gives a goal of 75.6 / 175.6 ≈ 0.43.
    const double bullsLeft = std::max(0.0, trial.SummerBulls - bullShare / (1 - bullShare) * cowsShot);
    const double cowsLeft = trial.SummerCows - cowsShot;
    const double goal = bullsLeft + cowsLeft > 0 ? bullsLeft / (bullsLeft + cowsLeft) : 0.4;
    // Hunters spare bulls once they grow scarce.
    m.BullShareGoal = clampd(std::max(goal, 0.22) - m.BullShareAdjust, 0.05, 0.9);
    return Processpop(m, FoodHistoryReset{false});
}

void scalePopulation(ModelState& m, double density)
{
    double total = 0;
    for (int a = 0; a < AgeCount; ++a)
        total += m.WinterFemales[a] + m.WinterMales[a];
    // k scales every age class alike: a total of 50 with density 8 on 10 kha gives k = 1.6.
    const double k = density * m.HuntingAreaKha / total;
    for (int a = 0; a < AgeCount; ++a) {
        m.WinterFemales[a] *= k;
        m.WinterMales[a] *= k;
    }
    m.WinterTotal = density * m.HuntingAreaKha;
}

TruthRecord truthOf(const ModelState& m, int year)
{
    TruthRecord t;
    t.year = year;
    t.winterTotal = m.WinterTotal;
    t.summerTotal = m.SummerTotal;
    t.kha = m.HuntingAreaKha;
    t.harvest = m.HarvestTotal;
    t.summerCows = m.SummerCows;
    t.summerCalves = m.SummerCalves;
    t.summerBulls = m.SummerBulls;
    t.summerAdults = m.SummerAdults;
    t.capacity = m.AreaCarryingCapacity;
    t.capacityDensity = m.CurrentCarryingCapacity;
    t.youngForestShare = m.YoungForestShare;
    t.harvestRate = m.HarvestRate;
    return t;
}

} // namespace ravik::cli::seed
