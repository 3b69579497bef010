#include "calibration/HistoryReplay.h"

#include "model/Rates.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

constexpr double OneThird = 1.0 / 3.0;
constexpr double TwoThirds = 2.0 / 3.0;
// The wolves' yearly kill: a third in summer (90 % calves), two thirds in winter (70 % calves).
constexpr double WolfAdultsSummer = 1.0 / 30.0;
constexpr double WolfAdultsWinter = 0.2;
constexpr double WolfCalvesSummer = 0.9;
constexpr double WolfCalvesWinter = 0.7;
// Ages the season works on (the oldest winter animals do not live to another summer).
constexpr int OldestAge = 19;

double sumAll(const AgeArray& a)
{
    double s = 0;
    for (double v : a)
        s += v;
    return s;
}

// What one season hands on from phase to phase: the mortality factors of the summer, the
// females by the calves they lead, and the population before the hunt.
struct Season
{
    const HistorySeason& record;
    double factorFemales = 0, factorMales = 0;
    AgeArray noCalf{}, oneCalf{}, twoCalves{};
    AgeArray femalesBefore{}, malesBefore{};
};

void clearSeasonResults(ModelState& m)
{
    m.HarvestBulls = m.HarvestCows = m.HarvestCalves = m.HarvestAdults = m.HarvestCapitalBulls = 0;
    m.SummerCalves = m.CalvesBorn = 0;
    m.SummerDeathsFemales[0] = m.SummerDeathsMales[0] = 0;
    m.WinterDeathsFemales[0] = m.WinterDeathsMales[0] = 0;
    m.OtherDeathsWinterAdults = m.OtherDeathsWinterCalves = 0;
    m.OtherDeathsSummerTotal = m.OtherDeathsSummerCows = m.OtherDeathsSummerBulls = m.OtherDeathsSummerCalves = 0;
}

// The adults entering the year and the summer's mortality factors: a third of the yearly base
// rate, raised by last winter's density.
void summerFactors(ModelState& m, Season& s)
{
    m.SummerCows = sumAll(m.WinterFemales) - m.WinterFemales[OldestAge];
    m.SummerBulls = sumAll(m.WinterMales) - m.WinterMales[OldestAge];
    m.SummerFemales[0] = m.SummerMales[0] = 0;
    m.NaturalDeathsSummerCows = m.NaturalDeathsSummerBulls = 0;
    double SF = 0, SM = 0;
    for (int a = OldestAge; a >= 1; --a) {
        m.SummerFemales[a] = m.WinterFemales[a - 1];
        m.SummerMales[a] = m.WinterMales[a - 1];
        SF += OneThird * m.MortalityByAgeFemales[a] * m.SummerFemales[a];
        SM += OneThird * m.MortalityByAgeMales[a] * m.SummerMales[a];
    }
    const double fF = SF > 0 ? OneThird * (m.CowMortalityPct / 100.0) * m.SummerCows / SF : 0.0;
    const double fM = SM > 0 ? OneThird * (m.BullMortalityPct / 100.0) * m.SummerBulls / SM : 0.0;
    s.factorFemales = MFactorlimit(fF, m.WinterDensity, m.CurrentCarryingCapacity);
    s.factorMales = MFactorlimit(fM, m.WinterDensity, m.CurrentCarryingCapacity);
}

// Summer deaths by age (ordinary causes, traffic and wolves in proportion to each age's
// numbers) and the births.
void summerLosses(ModelState& m, Season& s)
{
    const double W = s.record.wolfKills;
    for (int a = OldestAge; a >= 1; --a) {
        const double F = m.WinterFemales[a - 1], M = m.WinterMales[a - 1];
        m.SummerFemales[a] = F;
        m.SummerMales[a] = M;
        double dF = NaturalDeaths(F, OneThird, s.factorFemales, m.MortalityByAgeFemales[a]);
        double dM = NaturalDeaths(M, OneThird, s.factorMales, m.MortalityByAgeMales[a]);
        m.NaturalDeathsSummerCows += dF;
        m.NaturalDeathsSummerBulls += dM;
        if (m.SummerCows > 0)
            dF += OneThird * s.record.trafficCows * F / m.SummerCows;
        if (m.SummerBulls > 0)
            dM += OneThird * s.record.trafficBulls * M / m.SummerBulls;
        if (m.SummerCows > 0) {
            const double share = m.SummerCows / (m.SummerCows + m.SummerBulls);
            dF += W * WolfAdultsSummer * share * F / m.SummerCows;
            if (m.SummerBulls > 0)
                dM += W * WolfAdultsSummer * (1 - share) * M / m.SummerBulls;
        }
        m.SummerDeathsFemales[a] = dF;
        m.SummerDeathsMales[a] = dM;
        m.SummerFemales[a] = std::max(0.0, F - dF);
        m.SummerMales[a] = std::max(0.0, M - dM);
        m.CalvesBorn += std::max(0.0, m.Fecundity[a] * m.FecundityFactor * m.SummerFemales[a + 1]);
        m.HarvestFemalesByAge[a] = m.HarvestMalesByAge[a] = 0;
    }
}

// The females of one age by the calves they lead, for a mean of `Fek` calves each: the window's
// split, unrounded.
void splitByCalves(const ModelState& m, Season& s, int a, double Fek)
{
    const double n = m.SummerFemales[a];
    const double P0a = std::pow(std::max(0.0, 1 - Fek / 2), 2.4);
    const double P2a = std::min(1.0, std::pow(Fek / 2, 2.4));
    const double P1 = std::max(0.0, 1 - std::min(1.0, P0a + P2a));
    const double P2 = std::max(0.0, std::min(2.0, Fek - P1) / 2);
    const double P0 = std::max(0.0, 1 - P1 - P2);
    s.noCalf[a] = n * P0;
    s.oneCalf[a] = n * P1;
    s.twoCalves[a] = n * P2;
}

// Calves at foot: what survives ordinary calf mortality, traffic, wolves and bears follows the
// mothers. Without bulls last winter no cow was mated.
void calvesAtFoot(ModelState& m, Season& s)
{
    const double L = OneThird * (s.record.trafficCalves + WolfCalvesSummer * s.record.wolfKills) + s.record.bearKills;
    const double mc = m.CalfSummerMortality;
    const double survivors = (1 - mc) * m.CalvesBorn;
    const bool mated = m.WinterBulls != 0 && m.SummerCows > 0 && m.CalvesBorn > 0;
    for (int a = OldestAge; a >= 1; --a) {
        double Fek = 0;
        if (mated && survivors > 0)
            Fek = std::max(0.0, (1 - L / survivors) * m.Fecundity[a - 1] * m.FecundityFactor * (1 - mc));
        splitByCalves(m, s, a, Fek);
        m.SummerCalves += s.oneCalf[a] + 2 * s.twoCalves[a];
    }
}

// The adults after summer, the calves by sex with their summer losses, and the summer totals.
void summerTotals(ModelState& m, const Season& s)
{
    m.SummerCows = sumAll(m.SummerFemales);
    m.SummerBulls = sumAll(m.SummerMales);
    if (m.SummerCows > 0)
        m.SummerMortalityCows = m.NaturalDeathsSummerCows / m.SummerCows;
    if (m.SummerBulls > 0)
        m.SummerMortalityBulls = m.NaturalDeathsSummerBulls / m.SummerBulls;
    const double c = m.FemaleCalfShare, mc = m.CalfSummerMortality;
    const double lost = OneThird * s.record.trafficCalves + OneThird * WolfCalvesSummer * s.record.wolfKills
                        + s.record.bearKills;
    m.SummerDeathsFemales[0] = m.CalvesBorn * c * mc + lost * c;
    m.SummerDeathsMales[0] = m.CalvesBorn * (1 - c) * mc + lost * (1 - c);
    m.SummerFemales[0] = std::max(0.0, m.SummerCalves * c - m.SummerDeathsFemales[0]);
    m.SummerMales[0] = std::max(0.0, m.SummerCalves * (1 - c) - m.SummerDeathsMales[0]);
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

// Takes `wanted` animals from the ages 1 to 19 of `animals`, each age in proportion to `weight`,
// never more than an age holds; returns the animals taken. The winter arrays take the ages hunted,
// as the window's hunt leaves them.
double takeInProportion(AgeArray& animals, AgeArray& winter, HarvestAgeArray& shot, const AgeArray weight, double wanted)
{
    double total = 0;
    for (int a = 1; a <= OldestAge; ++a)
        total += weight[a];
    if (!(total > 0) || !(wanted > 0))
        return 0;
    const double share = std::min(1.0, wanted / total);
    double taken = 0;
    for (int a = 1; a <= OldestAge; ++a) {
        const double n = std::min(animals[a], share * weight[a]);
        if (!(n > 0))
            continue;
        animals[a] -= n;
        winter[a] = animals[a];
        shot[a] = n;
        taken += n;
    }
    return taken;
}

// The hunt, on average. Calves are shot at their mothers' side, in proportion to the mothers
// that lead them; cows only when met without a calf, among them part of the mothers whose single
// calf was shot.
void removeHarvest(ModelState& m, Season& s)
{
    s.femalesBefore = m.SummerFemales;
    s.malesBefore = m.SummerMales;
    const HistorySeason& r = s.record;
    if (m.SummerCows + m.SummerBulls <= 0 || m.SummerTotal < r.bulls + r.cows + r.calves + m.OtherDeathsSummerTotal)
        return;
    double mothers = 0, led = 0;
    for (int a = 1; a <= OldestAge; ++a) {
        mothers += s.oneCalf[a] + s.twoCalves[a];
        led += s.oneCalf[a] + 2 * s.twoCalves[a];
    }
    m.HarvestCalves = std::min(r.calves, led);
    AgeArray calfless = s.noCalf;
    if (mothers > 0)
        for (int a = 1; a <= OldestAge; ++a)
            calfless[a] += OrphanedMotherWeight * m.HarvestCalves * s.oneCalf[a] / mothers;
    m.HarvestCows = takeInProportion(m.SummerFemales, m.WinterFemales, m.HarvestFemalesByAge, calfless, r.cows);
    m.HarvestBulls = takeInProportion(m.SummerMales, m.WinterMales, m.HarvestMalesByAge, m.SummerMales, r.bulls);
    m.SummerCows = std::max(0.0, m.SummerCows - m.HarvestCows);
    m.SummerBulls = std::max(0.0, m.SummerBulls - m.HarvestBulls);
}

// The population after the hunt and the harvest totals (the summer totals get the animals shot
// back, as in the window's season).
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

// The winter: two thirds of the base rate raised by the density after the hunt, traffic and
// wolves; the winter arrays still hold last winter's numbers at the ages no adult was shot.
void winterLosses(ModelState& m, const Season& s)
{
    double SF = 0, SM = 0;
    for (int a = OldestAge; a >= 1; --a) {
        SF += TwoThirds * m.MortalityByAgeFemales[a] * m.WinterFemales[a];
        SM += TwoThirds * m.MortalityByAgeMales[a] * m.WinterMales[a];
    }
    double fF = SF > 0 ? TwoThirds * (m.CowMortalityPct / 100.0) * m.WinterCows / SF : s.factorFemales;
    double fM = SM > 0 ? TwoThirds * (m.BullMortalityPct / 100.0) * m.WinterBulls / SM : s.factorMales;
    fF = MFactorlimit(fF, m.WinterDensity, m.CurrentCarryingCapacity);
    fM = MFactorlimit(fM, m.WinterDensity, m.CurrentCarryingCapacity);
    const double W = s.record.wolfKills;
    m.NaturalDeathsWinterCows = m.NaturalDeathsWinterBulls = 0;
    for (int a = OldestAge; a >= 1; --a) {
        const double F = m.SummerFemales[a], M = m.SummerMales[a];
        m.SummerFemales[a] = s.femalesBefore[a];
        m.SummerMales[a] = s.malesBefore[a];
        double dF = NaturalDeaths(F, TwoThirds, fF, m.MortalityByAgeFemales[a]);
        double dM = NaturalDeaths(M, TwoThirds, fM, m.MortalityByAgeMales[a]);
        m.NaturalDeathsWinterCows += dF;
        m.NaturalDeathsWinterBulls += dM;
        if (m.WinterCows > 0)
            dF += TwoThirds * s.record.trafficCows * F / m.WinterCows;
        if (m.WinterBulls > 0)
            dM += TwoThirds * s.record.trafficBulls * M / m.WinterBulls;
        if (m.WinterCows + m.WinterBulls > 0) {
            const double share = m.WinterCows / (m.WinterCows + m.WinterBulls);
            if (m.WinterCows > 0)
                dF += W * WolfAdultsWinter * share * F / m.WinterCows;
            if (m.WinterBulls > 0)
                dM += W * WolfAdultsWinter * (1 - share) * M / m.WinterBulls;
        }
        m.WinterDeathsFemales[a] = dF;
        m.WinterDeathsMales[a] = dM;
        m.WinterFemales[a] = std::max(0.0, F - dF);
        m.WinterMales[a] = std::max(0.0, M - dM);
    }
}

// Calves in winter (ordinary losses, eight months of traffic, the wolves' winter kill), and the
// food supply that next year's births follow.
void calvesInWinter(ModelState& m, const Season& s)
{
    const double W = s.record.wolfKills, c = m.FemaleCalfShare;
    m.WinterDeathsFemales[0] = m.WinterFemales[0] * m.CalfWinterMortality + s.record.trafficCalves * c * 8 / 12
                               + TwoThirds * WolfCalvesWinter * W * c;
    m.WinterDeathsMales[0] = m.WinterMales[0] * m.CalfWinterMortality + s.record.trafficCalves * (1 - c) * 8 / 12
                             + TwoThirds * WolfCalvesWinter * W * (1 - c);
    m.WinterFemales[0] = std::max(0.0, m.WinterFemales[0] - m.WinterDeathsFemales[0]);
    m.WinterMales[0] = std::max(0.0, m.WinterMales[0] - m.WinterDeathsMales[0]);
    m.FecundityFactor = Multifecund(m, FoodHistoryReset{false});
    if (!std::isfinite(m.WinterTotal))
        throw ArithmeticFault{"winter population not finite"};
}

} // namespace

SimulatedYear ReplaySeason(ModelState& m, const HistorySeason& season)
{
    m.CurrentCarryingCapacity = season.capacity;
    clearSeasonResults(m);
    Season s{season};
    summerFactors(m, s);
    summerLosses(m, s);
    calvesAtFoot(m, s);
    summerTotals(m, s);
    removeHarvest(m, s);
    populationAfterTheHunt(m);
    winterLosses(m, s);
    calvesInWinter(m, s);
    SimulatedYear y;
    y.summerDensity = m.SummerDensity;
    y.winterDensity = m.WinterDensity;
    y.calvesPerCow = m.CalvesPerCow;
    y.bullShare = m.SummerAdults > 0 ? m.SummerBulls / m.SummerAdults : 0;
    y.harvest = m.HarvestTotal;
    return y;
}

ReplayRun ReplayHistory(ModelState& m, const std::vector<HistorySeason>& seasons)
{
    ReplayRun run;
    try {
        // As the window's replay starts: the food history re-based on the settled population.
        m.FecundityFactor = Multifecund(m, FoodHistoryReset{true});
        for (const HistorySeason& season : seasons) {
            run.years.push_back(ReplaySeason(m, season));
            if (!(m.WinterTotal > 0))
                return run;
        }
    } catch (const ArithmeticFault&) {
        return run;
    }
    run.complete = !seasons.empty();
    return run;
}

} // namespace ravik
