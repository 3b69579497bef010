#include "model/SeasonArithmetic.h"

#include "model/Rates.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// The oldest age; its winter animals do not live to another summer.
constexpr int OldestAge = 19;

// The mortality factors of a season that is `part` of the year: the age curve, weighted by the
// `females` and `males` of each age, is scaled so that `part` of the yearly base rate of the
// `cows` and the `bulls` dies, then raised towards the full curve by last winter's density;
// `fallback` where the weights vanish.
MortalityFactors seasonFactors(const ModelState& m, const AgeArray& females, const AgeArray& males, double part,
                               double cows, double bulls, MortalityFactors fallback)
{
    double SF = 0, SM = 0;
    for (int a = OldestAge; a >= 1; --a) {
        SF += part * m.MortalityByAgeFemales[a] * females[a];
        SM += part * m.MortalityByAgeMales[a] * males[a];
    }
    const double fF = SF > 0 ? part * (m.CowMortalityPct / 100.0) * cows / SF : fallback.females;
    const double fM = SM > 0 ? part * (m.BullMortalityPct / 100.0) * bulls / SM : fallback.males;
    return {MFactorlimit(fF, m.WinterDensity, m.CurrentCarryingCapacity),
            MFactorlimit(fM, m.WinterDensity, m.CurrentCarryingCapacity)};
}

// A season as the deaths of its adults see it: its `part` of the year, its share of the wolves'
// yearly kill that falls on adults, the cows and bulls it counts, and where it books its deaths
// (the ordinary deaths' sums, the deaths by age and the survivors by age). In summer the wolves
// take adults only where they find cows.
struct SeasonPart
{
    double part, wolfAdults;
    double cows, bulls;
    bool wolvesNeedCows;
    double &naturalFemales, &naturalMales;
    AgeArray &deathsFemales, &deathsMales;
    AgeArray &leftFemales, &leftMales;
};

// The season's deaths of the `F` females and `M` males of age `a` (ordinary causes, and traffic
// and wolves in proportion to the age's numbers), booked where the season keeps them.
void adultLosses(const ModelState& m, int a, double F, double M, MortalityFactors f, const SeasonLosses& losses,
                 const SeasonPart& s)
{
    double dF = NaturalDeaths(F, s.part, f.females, m.MortalityByAgeFemales[a]);
    double dM = NaturalDeaths(M, s.part, f.males, m.MortalityByAgeMales[a]);
    s.naturalFemales += dF;
    s.naturalMales += dM;
    if (s.cows > 0)
        dF += s.part * losses.trafficCows * F / s.cows;
    if (s.bulls > 0)
        dM += s.part * losses.trafficBulls * M / s.bulls;
    if (s.wolvesNeedCows ? s.cows > 0 : s.cows + s.bulls > 0) {
        const double share = s.cows / (s.cows + s.bulls);
        if (s.cows > 0)
            dF += losses.wolves * s.wolfAdults * share * F / s.cows;
        if (s.bulls > 0)
            dM += losses.wolves * s.wolfAdults * (1 - share) * M / s.bulls;
    }
    s.deathsFemales[a] = dF;
    s.deathsMales[a] = dM;
    s.leftFemales[a] = std::max(0.0, F - dF);
    s.leftMales[a] = std::max(0.0, M - dM);
}

} // namespace

MortalityFactors SummerMortalityFactors(ModelState& m)
{
    m.SummerCows = SumAll(m.WinterFemales) - m.WinterFemales[OldestAge];
    m.SummerBulls = SumAll(m.WinterMales) - m.WinterMales[OldestAge];
    m.SummerFemales[0] = m.SummerMales[0] = 0;
    m.NaturalDeathsSummerCows = m.NaturalDeathsSummerBulls = 0;
    for (int a = OldestAge; a >= 1; --a) {
        m.SummerFemales[a] = m.WinterFemales[a - 1];
        m.SummerMales[a] = m.WinterMales[a - 1];
    }
    return seasonFactors(m, m.SummerFemales, m.SummerMales, OneThird, m.SummerCows, m.SummerBulls, {});
}

void SummerAdultLosses(ModelState& m, MortalityFactors f, const SeasonLosses& losses)
{
    const SeasonPart summer{OneThird,
                            WolfAdultsSummer,
                            m.SummerCows,
                            m.SummerBulls,
                            true,
                            m.NaturalDeathsSummerCows,
                            m.NaturalDeathsSummerBulls,
                            m.SummerDeathsFemales,
                            m.SummerDeathsMales,
                            m.SummerFemales,
                            m.SummerMales};
    for (int a = OldestAge; a >= 1; --a) {
        adultLosses(m, a, m.WinterFemales[a - 1], m.WinterMales[a - 1], f, losses, summer);
        // Calves of the females who were a years old before ageing; they have already been
        // carried past their summer deaths, since the loop runs down from the oldest.
        m.CalvesBorn += std::max(0.0, m.Fecundity[a] * m.FecundityFactor * m.SummerFemales[a + 1]);
        m.HarvestFemalesByAge[a] = m.HarvestMalesByAge[a] = 0;
    }
}

double CalvesLostInSummer(const SeasonLosses& losses)
{
    return OneThird * (losses.trafficCalves + WolfCalvesSummer * losses.wolves) + losses.bears;
}

void AdultsAfterSummer(ModelState& m)
{
    m.SummerCows = SumAll(m.SummerFemales);
    m.SummerBulls = SumAll(m.SummerMales);
    if (m.SummerCows > 0)
        m.SummerMortalityCows = m.NaturalDeathsSummerCows / m.SummerCows;
    if (m.SummerBulls > 0)
        m.SummerMortalityBulls = m.NaturalDeathsSummerBulls / m.SummerBulls;
}

void SummerTotals(ModelState& m)
{
    m.OtherDeathsSummerCows = SumAll(m.SummerDeathsFemales) - m.SummerDeathsFemales[0];
    m.OtherDeathsSummerBulls = SumAll(m.SummerDeathsMales) - m.SummerDeathsMales[0];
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

void PopulationAfterTheHunt(ModelState& m)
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

MortalityFactors WinterMortalityFactors(const ModelState& m, MortalityFactors summer)
{
    return seasonFactors(m, m.WinterFemales, m.WinterMales, TwoThirds, m.WinterCows, m.WinterBulls, summer);
}

void WinterAgeLosses(ModelState& m, int a, double F, double M, MortalityFactors f, const SeasonLosses& losses)
{
    const SeasonPart winter{TwoThirds,
                            WolfAdultsWinter,
                            m.WinterCows,
                            m.WinterBulls,
                            false,
                            m.NaturalDeathsWinterCows,
                            m.NaturalDeathsWinterBulls,
                            m.WinterDeathsFemales,
                            m.WinterDeathsMales,
                            m.WinterFemales,
                            m.WinterMales};
    adultLosses(m, a, F, M, f, losses, winter);
}

void CalvesInWinter(ModelState& m, const SeasonLosses& losses)
{
    const double W = losses.wolves, c = m.FemaleCalfShare;
    m.WinterDeathsFemales[0] = m.WinterFemales[0] * m.CalfWinterMortality + losses.trafficCalves * c * 8 / 12
                               + TwoThirds * WolfCalvesWinter * W * c;
    m.WinterDeathsMales[0] = m.WinterMales[0] * m.CalfWinterMortality + losses.trafficCalves * (1 - c) * 8 / 12
                             + TwoThirds * WolfCalvesWinter * W * (1 - c);
    m.WinterFemales[0] = std::max(0.0, m.WinterFemales[0] - m.WinterDeathsFemales[0]);
    m.WinterMales[0] = std::max(0.0, m.WinterMales[0] - m.WinterDeathsMales[0]);
}

} // namespace ravik
