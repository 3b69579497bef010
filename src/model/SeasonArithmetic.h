#pragma once

#include "model/ModelState.h"

namespace ravik {

// The season arithmetic that the hunt's season phases and the likelihood's replay of a history
// share: adults die of ordinary causes by age, of traffic and of wolves in proportion to each
// age's numbers.

/// Summer is a third of the year, winter two thirds.
inline constexpr double OneThird = 1.0 / 3.0;
inline constexpr double TwoThirds = 2.0 / 3.0;
/// The wolves' yearly kill falls a third in summer and two thirds in winter. Of the summer third
/// 90 % are calves and 10 % adults (a thirtieth of the year's kill); of the winter two thirds
/// 70 % are calves and 30 % adults (a fifth of the year's kill).
inline constexpr double WolfAdultsSummer = 1.0 / 30.0;
inline constexpr double WolfAdultsWinter = 0.2;
inline constexpr double WolfCalvesSummer = 0.9;
inline constexpr double WolfCalvesWinter = 0.7;

/// The sum over all ages.
inline double SumAll(const AgeArray& a)
{
    double s = 0;
    for (double v : a)
        s += v;
    return s;
}

/// What a season loses besides its ordinary deaths: traffic deaths by class in the year, moose
/// killed by wolves in the year and calves killed by bears in summer.
struct SeasonLosses
{
    double trafficCows = 0, trafficBulls = 0, trafficCalves = 0;
    double wolves = 0, bears = 0;
};

/// A season's mortality factors of the females and the males (the scale of the age curve).
struct MortalityFactors
{
    double females = 0;
    double males = 0;
};

/// The adults entering the year (all of last winter's animals but the 19-year-olds, who do not
/// live to another summer), aged one year into the summer arrays, and the summer's mortality
/// factors: a third of the yearly base rate, raised towards the full curve by last winter's
/// density. Clears the summer's ordinary deaths and the summer calves by age.
MortalityFactors SummerMortalityFactors(ModelState& m);

/// Summer deaths of the adults by age, the births, and the adults left before the hunt in the
/// summer arrays; clears the harvest by age of the adults.
void SummerAdultLosses(ModelState& m, MortalityFactors f, const SeasonLosses& losses);

/// The calves lost in summer to traffic, wolves and bears, as the calves at foot count them.
double CalvesLostInSummer(const SeasonLosses& losses);

/// The adults after summer and their realised summer mortality.
void AdultsAfterSummer(ModelState& m);

/// Other-cause deaths of the summer by class and the summer totals. Throws ArithmeticFault when
/// the summer population is no finite number.
void SummerTotals(ModelState& m);

/// The adults left after the hunt (the summer totals get the animals shot back), the calves shot
/// by sex and the calves left, the population after the hunt and the harvest totals.
void PopulationAfterTheHunt(ModelState& m);

/// The winter's mortality factors: two thirds of the base rate, weighted by the winter arrays,
/// raised by the density after the hunt; the summer's factors when the weights vanish.
MortalityFactors WinterMortalityFactors(const ModelState& m, MortalityFactors summer);

/// Winter deaths of the `F` females and `M` males of age `a` from ordinary causes, traffic and
/// wolves; stores the deaths and the survivors in the winter arrays and adds the ordinary
/// deaths to the winter's sums.
void WinterAgeLosses(ModelState& m, int a, double F, double M, MortalityFactors f, const SeasonLosses& losses);

/// Calves in winter: ordinary losses, eight months of traffic, and the wolves' winter kill.
void CalvesInWinter(ModelState& m, const SeasonLosses& losses);

} // namespace ravik
