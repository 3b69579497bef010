#include "hunt/SeasonPhases.h"

#include "core/Rounding.h"
#include "model/Rates.h"
#include "model/SeasonArithmetic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ravik {

namespace {

// A count of females as the calves-at-foot arrays hold it: rounded, and a fault when it is no
// number or does not fit.
std::int32_t roundCount(double x)
{
    const double r = std::nearbyint(x);
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        throw ArithmeticFault{"count out of range"};
    return static_cast<std::int32_t>(r);
}

} // namespace

void nrofcalves(const ModelState& m, HuntState& h, int J, double Fek)
{
    const double n = m.SummerFemales[J];
    const double P0a = std::pow(std::max(0.0, 1 - Fek / 2), 2.4);
    const double P2a = std::min(1.0, std::pow(Fek / 2, 2.4));
    const double P1 = std::max(0.0, 1 - std::min(1.0, P0a + P2a));
    // Twins make up what single calves leave of the mean, so P1 + 2 P2 gives Fek back.
    const double P2 = std::min(2.0, Fek - P1) / 2;
    const double P0 = std::max(0.0, 1 - P1 - P2);

    std::int32_t& none = h.CowsNoCalf[J];
    std::int32_t& one = h.CowsOneCalf[J];
    std::int32_t& two = h.CowsTwoCalves[J];
    none = roundCount(n * P0);
    one = roundCount(n * P1);
    two = std::max(0, roundCount(n * P2));
    const std::int64_t females = roundCount(n);
    const std::int64_t counted = static_cast<std::int64_t>(none) + one + two;
    if (counted < females)
        one += 1;
    else if (counted > females)
        one -= 1;
}

namespace {

// What the year loses to traffic and to the wolves and the bears besides its ordinary deaths.
SeasonLosses seasonLosses(const ModelState& m, const HuntState& h)
{
    SeasonLosses losses;
    losses.trafficCows = h.TrafficCows;
    losses.trafficBulls = h.TrafficBulls;
    losses.trafficCalves = h.TrafficCalves;
    losses.wolves = m.Rov.Vargdodade;
    losses.bears = m.Rov.Bjorndodade;
    return losses;
}

// Summer 6.-7. Calves at foot. L is the calves lost in summer to traffic, wolves and bears;
// what is left of the survivors of ordinary calf mortality follows the mothers. Without bulls
// last winter no cow was mated, so no female is followed by a calf in the hunt either
// (otherwise it would shoot calves that were never born).
void calvesAtFoot(ModelState& m, HuntState& h)
{
    const double L = CalvesLostInSummer(seasonLosses(m, h));
    const double mc = m.CalfSummerMortality;
    for (int a = 19; a >= 1; --a) {
        if (m.SummerCows > 0 && m.CalvesBorn > 0) {
            // With every calf dying of ordinary causes (a summer mortality of 100 %) none
            // follows its mother.
            const double survivors = (1 - mc) * m.CalvesBorn;
            double Fek = 0;
            if (survivors > 0)
                Fek = std::max(0.0, (1 - L / survivors) * m.Fecundity[a - 1] * m.FecundityFactor * (1 - mc));
            nrofcalves(m, h, a, Fek);
        }
        m.SummerCalves += h.CowsOneCalf[a] + 2.0 * h.CowsTwoCalves[a];
    }
    if (m.WinterBulls == 0) {
        m.SummerCalves = 0;
        for (int a = 19; a >= 1; --a)
            nrofcalves(m, h, a, 0.0);
    }
}

// Summer 10. The calves by sex with their summer losses. The hunt works on the calves at foot.
void calvesInSummer(ModelState& m, const HuntState& h)
{
    const double W = m.Rov.Vargdodade;
    const double B = m.Rov.Bjorndodade;
    const double mc = m.CalfSummerMortality;
    const double c = m.FemaleCalfShare;
    m.SummerFemales[0] = m.SummerCalves * c;
    m.SummerMales[0] = m.SummerCalves * (1 - c);
    m.SummerDeathsFemales[0] = m.CalvesBorn * c * mc + OneThird * h.TrafficCalves * c
                               + OneThird * WolfCalvesSummer * W * c + B * c;
    m.SummerDeathsMales[0] = m.CalvesBorn * (1 - c) * mc + OneThird * h.TrafficCalves * (1 - c)
                             + OneThird * WolfCalvesSummer * W * (1 - c) + B * (1 - c);
    m.SummerFemales[0] = std::max(0.0, m.SummerFemales[0] - m.SummerDeathsFemales[0]);
    m.SummerMales[0] = std::max(0.0, m.SummerMales[0] - m.SummerDeathsMales[0]);
}

// Winter 6.-8. Calf weights and the mean ages of the animals shot; the winter's sums start.
void harvestWeightsAndAges(ModelState& m, const SeasonCarry& carry)
{
    if (m.FecundityFactor > 0)
        m.HarvestWeightCalves = m.WeightFactorCow * m.SlaughterWeightFemales[0] * m.HarvestFemalesByAge[0]
                                + m.WeightFactorBull * m.SlaughterWeightMales[0] * m.HarvestMalesByAge[0];
    if (m.HarvestBulls > 0)
        m.HarvestBullMeanAge = carry.HarvestMaleAgeSum / m.HarvestBulls;
    if (m.HarvestCows > 0)
        m.HarvestCowMeanAge = carry.HarvestFemaleAgeSum / m.HarvestCows;
    m.HarvestWeightBulls = 0;
    m.HarvestWeightCows = 0;
    m.NaturalDeathsWinterCows = 0;
    m.NaturalDeathsWinterBulls = 0;
    m.OtherDeathsWinterBulls = 0;
    m.OtherDeathsWinterCows = 0;
}

// Winter 11.-12. Weights of the harvest, the winter population by age and its losses; the mean
// ages and realised mortality of the winter adults.
void winterLosses(ModelState& m, HuntState& h, MortalityFactors f)
{
    const SeasonLosses losses = seasonLosses(m, h);
    double ageSumF = 0, ageSumM = 0;
    for (int a = 19; a >= 1; --a) {
        m.HarvestWeightCows += m.WeightFactorCow * m.SlaughterWeightFemales[a] * m.HarvestFemalesByAge[a];
        m.HarvestWeightBulls += m.WeightFactorBull * m.SlaughterWeightMales[a] * m.HarvestMalesByAge[a];
        m.WinterFemales[a] = m.SummerFemales[a];
        m.WinterMales[a] = m.SummerMales[a];
        m.SummerFemales[a] = h.FemalesPreHunt[a];
        m.SummerMales[a] = h.MalesPreHunt[a];
        const double F = m.WinterFemales[a];
        const double M = m.WinterMales[a];
        WinterAgeLosses(m, a, F, M, f, losses);
        ageSumF += a * m.WinterFemales[a];
        ageSumM += a * m.WinterMales[a];
    }
    m.WinterBullMeanAge = m.WinterBulls > 0 ? ageSumM / m.WinterBulls : 0.0;
    m.WinterCowMeanAge = m.WinterCows > 0 ? ageSumF / m.WinterCows : 0.0;
    if (m.WinterCows > 0)
        m.WinterMortalityCows = m.NaturalDeathsWinterCows / m.WinterCows;
    if (m.WinterBulls > 0)
        m.WinterMortalityBulls = m.NaturalDeathsWinterBulls / m.WinterBulls;
}

// Winter 14.-15. Other-cause deaths of the winter by class; next year's births follow the food
// supply of the latest winters.
void winterTotals(ModelState& m)
{
    m.OtherDeathsWinterCalves = m.WinterDeathsFemales[0] + m.WinterDeathsMales[0];
    m.OtherDeathsWinterBulls = SumAll(m.WinterDeathsMales) - m.WinterDeathsMales[0];
    m.OtherDeathsWinterCows = SumAll(m.WinterDeathsFemales) - m.WinterDeathsFemales[0];
    m.OtherDeathsWinterAdults = m.OtherDeathsWinterBulls + m.OtherDeathsWinterCows + m.OtherDeathsWinterCalves;
    m.FecundityFactor = Multifecund(m, FoodHistoryReset{false});
    if (!std::isfinite(m.WinterTotal))
        throw ArithmeticFault{"winter population not finite"};
}

} // namespace

void SummerPhase(ModelState& m, HuntState& h, SeasonCarry& carry)
{
    const MortalityFactors summer = SummerMortalityFactors(m);
    carry.SummerFactorFemales = summer.females;
    carry.SummerFactorMales = summer.males;
    SummerAdultLosses(m, summer, seasonLosses(m, h));
    // The adults before the hunt, which the winter puts back into the summer arrays.
    for (int a = 19; a >= 1; --a) {
        h.FemalesPreHunt[a] = m.SummerFemales[a];
        h.MalesPreHunt[a] = m.SummerMales[a];
    }
    calvesAtFoot(m, h);
    AdultsAfterSummer(m);
    calvesInSummer(m, h);
    SummerTotals(m);
}

void WinterPhase(ModelState& m, HuntState& h, SeasonCarry& carry)
{
    PopulationAfterTheHunt(m);
    harvestWeightsAndAges(m, carry);
    const MortalityFactors factors =
        WinterMortalityFactors(m, {carry.SummerFactorFemales, carry.SummerFactorMales});
    winterLosses(m, h, factors);
    CalvesInWinter(m, seasonLosses(m, h));
    winterTotals(m);
}

} // namespace ravik
