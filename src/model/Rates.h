#pragma once

#include <algorithm>
#include <cmath>

#include "core/ArithmeticFault.h"
#include "model/ModelState.h"

namespace ravik {

[[noreturn]] void throwDivisionFault(double b);

/// Divides, treating a zero divisor or a non-finite result as an arithmetic fault. Inline: the
/// model's yearly step and its controller divide so some thirty times a year.
inline double checkedDiv(double a, double b)
{
    const double q = a / b;
    if (b == 0.0 || !std::isfinite(q)) [[unlikely]]
        throwDivisionFault(b);
    return q;
}

/// Other-cause deaths in one season among `animals` of one age and sex: `share` of the year
/// (a third in summer, two thirds in winter) of the age's yearly rate `mortality`, scaled by the
/// season's `factor`, and never more animals than there are. The yearly step and the hunt's
/// season phases both count the ordinary losses so; what they add for traffic and predators
/// differs.
inline double NaturalDeaths(double animals, double share, double factor, double mortality)
{
    return std::min(animals, share * factor * mortality * animals);
}

/// Sets the initial age structure and the rate tables: population, mortality by age,
/// fecundity and the initial slaughter-weight curve.
void Initpop(ModelState& m);

/// Other-cause mortality of age `Age` as a fraction, for a base yearly rate of `Dodsrisk` per
/// cent: the base rate through early adult life, rising steeply in the late teens to 1 at 20.
double Dodlighet(int Age, int Dodsrisk);

/// Fecundity at full food supply of a female of age a (calves per year).
double FecundityAtAge(int a);

/// Fills MortalityByAgeFemales / MortalityByAgeMales from the base rates (ages 1..20).
void ComputeMortalityTables(ModelState& m);

/// The standard slaughter-weight curve from the weight settings and calf weights.
void ComputeStandardWeights(ModelState& m);

/// Carrying capacity in moose per 1000 ha from land use and the area's capacity setting.
/// Built-up land carries nothing, young forest counts YoungForestConstant times.
double CallCC(const ModelState& m);

/// Density factor on mortality: the floor at low density, rising to 1 as the density reaches
/// 80 % of carrying capacity. A capacity of 0 is an arithmetic fault.
double MFactorlimit(double floor, double density, double capacity);

/// Whether the food history is re-based on the current winter population before the update:
/// an area is loaded, no season has been hunted and no model run is in progress.
struct FoodHistoryReset
{
    bool allowed = false;
};

/// Moves the food index one year on and returns the new fecundity factor: the mean of the
/// latest FoodYearsAveraged winters, at least 0.1, or 0 without carrying capacity.
double Multifecund(ModelState& m, FoodHistoryReset reset);

} // namespace ravik
