#pragma once

#include "hunt/HuntState.h"
#include "model/ModelState.h"

namespace ravik {

/// What one season hands on from phase to phase.
struct SeasonCarry
{
    double HarvestFemaleAgeSum = 0; // sum of the ages of the adult females shot
    double HarvestMaleAgeSum = 0;   // sum of the ages of the bulls shot
    // The summer's mortality factors; winter keeps them when its own weights vanish.
    double SummerFactorFemales = 0;
    double SummerFactorMales = 0;
};

/// The summer phase of a hunting year, the first third of it: the population ages one year,
/// adults die of age-dependent causes, traffic and wolves, calves are born and assigned to
/// their mothers as calves at foot, and the summer totals are formed. Deterministic.
///
/// Expects the season's set-up to have cleared the harvest and the summer and winter values
/// it accumulates. Throws ArithmeticFault when a divisor the method does not guard is zero or
/// a result is not finite; the caller reports it.
void SummerPhase(ModelState& m, HuntState& h, SeasonCarry& carry);

/// Splits the females of age `J` (1 to 19) into the calves-at-foot counts of that age so that
/// a mean of `Fek` calves follows each female: the shares with no calf and with twins fall off
/// steeply (power 2.4) as `Fek` moves away from 0 and from 2, the rest have one calf. The counts
/// are rounded and the single-calf count absorbs the rounding, so the three add up to the
/// females of that age, rounded.
void nrofcalves(const ModelState& m, HuntState& h, int J, double Fek);

/// The winter phase, the last two thirds of the year, after the hunt: books the animals shot
/// (calves by sex, weights, mean ages), puts the pre-hunt numbers back into the summer arrays,
/// lets the winter population die of other causes and forms the year-end values, then moves
/// the food index on. Throws ArithmeticFault as SummerPhase does.
void WinterPhase(ModelState& m, HuntState& h, SeasonCarry& carry);

} // namespace ravik
