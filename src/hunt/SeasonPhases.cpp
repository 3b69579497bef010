#include "hunt/SeasonPhases.h"

#include "core/Rounding.h"
#include "model/Rates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ravik {

namespace {

// Summer is a third of the year, winter two thirds.
constexpr double OneThird = 1.0 / 3.0;
constexpr double TwoThirds = 2.0 / 3.0;
// The wolves' yearly kill falls a third in summer and two thirds in winter. Of the summer
// third 90 % are calves and 10 % adults (a thirtieth of the year's kill); of the winter two
// thirds 70 % are calves and 30 % adults (a fifth of the year's kill).
constexpr double WolfAdultsSummer = 1.0 / 30.0;
constexpr double WolfAdultsWinter = 0.2;
constexpr double WolfCalvesSummer = 0.9;
constexpr double WolfCalvesWinter = 0.7;

double sumAll(const AgeArray& a)
{
    double s = 0;
    for (double v : a)
        s += v;
    return s;
}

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

// The moose the wolves and the bears kill this year.
double wolfKills(const ModelState& m)
{
    return m.Rov.Vargdodade;
}

double bearKills(const ModelState& m)
{
    return m.Rov.Bjorndodade;
}

// Summer 1.-2. The adults entering the year: all of last winter's animals but the 19-year-olds,
// who do not live to another summer.
void adultsEnteringTheYear(ModelState& m)
{
    m.SummerCows = sumAll(m.WinterFemales) - m.WinterFemales[19];
    m.SummerBulls = sumAll(m.WinterMales) - m.WinterMales[19];
    m.SummerFemales[0] = 0;
    m.SummerMales[0] = 0;
    m.NaturalDeathsSummerCows = 0;
    m.NaturalDeathsSummerBulls = 0;
}

// Summer 3.-4. Ageing, and the age-weighted mortality a third of the year would bring; the
// age curve is scaled so that a third of the yearly base rate dies in summer, and high density
// (last winter's) raises it towards the full curve.
void summerMortalityFactors(ModelState& m, SeasonCarry& carry)
{
    double SF = 0, SM = 0;
    for (int a = 19; a >= 1; --a) {
        m.SummerFemales[a] = m.WinterFemales[a - 1];
        m.SummerMales[a] = m.WinterMales[a - 1];
        SF += OneThird * m.MortalityByAgeFemales[a] * m.SummerFemales[a];
        SM += OneThird * m.MortalityByAgeMales[a] * m.SummerMales[a];
    }
    double fF = SF > 0 ? OneThird * (m.CowMortalityPct / 100.0) * m.SummerCows / SF : 0.0;
    double fM = SM > 0 ? OneThird * (m.BullMortalityPct / 100.0) * m.SummerBulls / SM : 0.0;
    fF = MFactorlimit(fF, m.WinterDensity, m.CurrentCarryingCapacity);
    fM = MFactorlimit(fM, m.WinterDensity, m.CurrentCarryingCapacity);
    carry.SummerFactorFemales = fF;
    carry.SummerFactorMales = fM;
}

// Summer 5. Summer deaths by age, births, and the pre-hunt population.
void summerLosses(ModelState& m, HuntState& h, const SeasonCarry& carry)
{
    const double W = wolfKills(m);
    const double fF = carry.SummerFactorFemales;
    const double fM = carry.SummerFactorMales;
    for (int a = 19; a >= 1; --a) {
        m.SummerFemales[a] = m.WinterFemales[a - 1];
        m.SummerMales[a] = m.WinterMales[a - 1];
        const double F = m.SummerFemales[a];
        const double M = m.SummerMales[a];
        double dF = NaturalDeaths(F, OneThird, fF, m.MortalityByAgeFemales[a]);
        double dM = NaturalDeaths(M, OneThird, fM, m.MortalityByAgeMales[a]);
        m.NaturalDeathsSummerCows += dF;
        m.NaturalDeathsSummerBulls += dM;
        // Traffic and wolves take their share of each age in proportion to its numbers.
        if (m.SummerCows > 0)
            dF += OneThird * h.TrafficCows * F / m.SummerCows;
        if (m.SummerBulls > 0)
            dM += OneThird * h.TrafficBulls * M / m.SummerBulls;
        if (m.SummerCows > 0) {
            const double s = m.SummerCows / (m.SummerCows + m.SummerBulls);
            dF += W * WolfAdultsSummer * s * F / m.SummerCows;
            if (m.SummerBulls > 0)
                dM += W * WolfAdultsSummer * (1 - s) * M / m.SummerBulls;
        }
        m.SummerDeathsFemales[a] = dF;
        m.SummerDeathsMales[a] = dM;
        m.SummerFemales[a] = std::max(0.0, F - dF);
        m.SummerMales[a] = std::max(0.0, M - dM);
        // Calves of the females who were a years old before ageing; they have already been
        // carried past their summer deaths, since the loop runs down from the oldest.
        m.CalvesBorn += std::max(0.0, m.Fecundity[a] * m.FecundityFactor * m.SummerFemales[a + 1]);
        h.FemalesPreHunt[a] = m.SummerFemales[a];
        h.MalesPreHunt[a] = m.SummerMales[a];
        m.HarvestFemalesByAge[a] = 0;
        m.HarvestMalesByAge[a] = 0;
    }
}

// Summer 6.-7. Calves at foot. L is the calves lost in summer to traffic, wolves and bears;
// what is left of the survivors of ordinary calf mortality follows the mothers. Without bulls
// last winter no cow was mated, so no female is followed by a calf in the hunt either
// (otherwise it would shoot calves that were never born).
void calvesAtFoot(ModelState& m, HuntState& h)
{
    const double L = OneThird * (h.TrafficCalves + WolfCalvesSummer * wolfKills(m)) + bearKills(m);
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

// Summer 8.-9. The adults after summer and their realised summer mortality.
void adultsAfterSummer(ModelState& m)
{
    m.SummerCows = sumAll(m.SummerFemales);
    m.SummerBulls = sumAll(m.SummerMales);
    if (m.SummerCows > 0)
        m.SummerMortalityCows = m.NaturalDeathsSummerCows / m.SummerCows;
    if (m.SummerBulls > 0)
        m.SummerMortalityBulls = m.NaturalDeathsSummerBulls / m.SummerBulls;
}

// Summer 10. The calves by sex with their summer losses. The hunt works on the calves at foot.
void calvesInSummer(ModelState& m, const HuntState& h)
{
    const double W = wolfKills(m);
    const double B = bearKills(m);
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

// Summer 11.-12. Other-cause deaths of the summer by class, and the summer totals.
void summerTotals(ModelState& m)
{
    m.OtherDeathsSummerCows = sumAll(m.SummerDeathsFemales) - m.SummerDeathsFemales[0];
    m.OtherDeathsSummerBulls = sumAll(m.SummerDeathsMales) - m.SummerDeathsMales[0];
    m.OtherDeathsSummerCalves = m.SummerDeathsFemales[0] + m.SummerDeathsMales[0];
    m.OtherDeathsSummerTotal = m.OtherDeathsSummerCows + m.OtherDeathsSummerBulls + m.OtherDeathsSummerCalves;
    m.SummerAdults = m.SummerCows + m.SummerBulls;
    m.SummerTotal = m.SummerCalves + m.SummerAdults;
    m.SummerDensity = checkedDiv(m.SummerTotal, m.HuntingAreaKha);
    if (m.SummerCows > 0)
        m.CalvesPerCow = m.SummerCalves / m.SummerCows;
    if (!std::isfinite(m.SummerTotal))
        throw ArithmeticFault{"summer population not finite"};
}

// Winter 1.-5. The adults left after the hunt (the summer totals get the animals shot back),
// the calves shot by sex and the calves left, the population after the hunt and the harvest
// totals.
void populationAfterTheHunt(ModelState& m)
{
    const double c = m.FemaleCalfShare;
    m.HarvestAdults = m.HarvestCows + m.HarvestBulls;
    m.WinterCows = m.SummerCows;
    m.WinterBulls = m.SummerBulls;
    m.WinterAdults = m.WinterCows + m.WinterBulls;
    m.SummerBulls += m.HarvestBulls;
    m.SummerCows += m.HarvestCows;

    m.HarvestFemalesByAge[0] = c * m.HarvestCalves;
    m.HarvestMalesByAge[0] = (1 - c) * m.HarvestCalves;
    m.WinterFemales[0] = std::max(0.0, m.SummerCalves * c - m.HarvestFemalesByAge[0]);
    m.WinterMales[0] = std::max(0.0, (1 - c) * m.SummerCalves - m.HarvestMalesByAge[0]);

    m.WinterCalves = m.SummerCalves - m.HarvestCalves;
    m.WinterTotal = m.WinterAdults + m.WinterCalves;
    m.WinterDensity = checkedDiv(m.WinterTotal, m.HuntingAreaKha);
    m.HarvestTotal = m.HarvestAdults + m.HarvestCalves;
    m.HarvestPerKha = checkedDiv(m.HarvestTotal, m.HuntingAreaKha);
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

// The winter's mortality factors of the females and the males.
struct WinterFactors
{
    double females = 0;
    double males = 0;
};

// Winter 9.-10. Weights of the winter mortality: the winter arrays still hold last winter's
// numbers, except at the ages where an adult was shot this season. Two thirds of the yearly
// base rate fall in winter, raised by the density after the hunt.
WinterFactors winterMortalityFactors(const ModelState& m, const SeasonCarry& carry)
{
    double SF = 0, SM = 0;
    for (int a = 19; a >= 1; --a) {
        SF += TwoThirds * m.MortalityByAgeFemales[a] * m.WinterFemales[a];
        SM += TwoThirds * m.MortalityByAgeMales[a] * m.WinterMales[a];
    }
    double fF = SF > 0 ? TwoThirds * (m.CowMortalityPct / 100.0) * m.WinterCows / SF : carry.SummerFactorFemales;
    double fM = SM > 0 ? TwoThirds * (m.BullMortalityPct / 100.0) * m.WinterBulls / SM : carry.SummerFactorMales;
    fF = MFactorlimit(fF, m.WinterDensity, m.CurrentCarryingCapacity);
    fM = MFactorlimit(fM, m.WinterDensity, m.CurrentCarryingCapacity);
    return {fF, fM};
}

// Winter 11.-12. Weights of the harvest, the winter population by age and its losses; the mean
// ages and realised mortality of the winter adults.
void winterLosses(ModelState& m, HuntState& h, WinterFactors f)
{
    const double W = wolfKills(m);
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
        double dF = NaturalDeaths(F, TwoThirds, f.females, m.MortalityByAgeFemales[a]);
        double dM = NaturalDeaths(M, TwoThirds, f.males, m.MortalityByAgeMales[a]);
        m.NaturalDeathsWinterCows += dF;
        m.NaturalDeathsWinterBulls += dM;
        if (m.WinterCows > 0)
            dF += TwoThirds * h.TrafficCows * F / m.WinterCows;
        if (m.WinterBulls > 0)
            dM += TwoThirds * h.TrafficBulls * M / m.WinterBulls;
        if (m.WinterCows + m.WinterBulls > 0) {
            const double s = m.WinterCows / (m.WinterCows + m.WinterBulls);
            if (m.WinterCows > 0)
                dF += W * WolfAdultsWinter * s * F / m.WinterCows;
            if (m.WinterBulls > 0)
                dM += W * WolfAdultsWinter * (1 - s) * M / m.WinterBulls;
        }
        m.WinterDeathsFemales[a] = dF;
        m.WinterDeathsMales[a] = dM;
        m.WinterFemales[a] = std::max(0.0, F - dF);
        m.WinterMales[a] = std::max(0.0, M - dM);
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

// Winter 13. Calves in winter: ordinary losses, eight months of traffic, and the wolves' winter
// kill.
void calvesInWinter(ModelState& m, const HuntState& h)
{
    const double W = wolfKills(m);
    const double c = m.FemaleCalfShare;
    m.WinterDeathsFemales[0] = m.WinterFemales[0] * m.CalfWinterMortality + h.TrafficCalves * c * 8 / 12
                               + TwoThirds * WolfCalvesWinter * W * c;
    m.WinterDeathsMales[0] = m.WinterMales[0] * m.CalfWinterMortality + h.TrafficCalves * (1 - c) * 8 / 12
                             + TwoThirds * WolfCalvesWinter * W * (1 - c);
    m.WinterFemales[0] = std::max(0.0, m.WinterFemales[0] - m.WinterDeathsFemales[0]);
    m.WinterMales[0] = std::max(0.0, m.WinterMales[0] - m.WinterDeathsMales[0]);
}

// Winter 14.-15. Other-cause deaths of the winter by class; next year's births follow the food
// supply of the latest winters.
void winterTotals(ModelState& m)
{
    m.OtherDeathsWinterCalves = m.WinterDeathsFemales[0] + m.WinterDeathsMales[0];
    m.OtherDeathsWinterBulls = sumAll(m.WinterDeathsMales) - m.WinterDeathsMales[0];
    m.OtherDeathsWinterCows = sumAll(m.WinterDeathsFemales) - m.WinterDeathsFemales[0];
    m.OtherDeathsWinterAdults = m.OtherDeathsWinterBulls + m.OtherDeathsWinterCows + m.OtherDeathsWinterCalves;
    m.FecundityFactor = Multifecund(m, FoodHistoryReset{false});
    if (!std::isfinite(m.WinterTotal))
        throw ArithmeticFault{"winter population not finite"};
}

} // namespace

void SummerPhase(ModelState& m, HuntState& h, SeasonCarry& carry)
{
    adultsEnteringTheYear(m);
    summerMortalityFactors(m, carry);
    summerLosses(m, h, carry);
    calvesAtFoot(m, h);
    adultsAfterSummer(m);
    calvesInSummer(m, h);
    summerTotals(m);
}

void WinterPhase(ModelState& m, HuntState& h, SeasonCarry& carry)
{
    populationAfterTheHunt(m);
    harvestWeightsAndAges(m, carry);
    const WinterFactors factors = winterMortalityFactors(m, carry);
    winterLosses(m, h, factors);
    calvesInWinter(m, h);
    winterTotals(m);
}

} // namespace ravik
