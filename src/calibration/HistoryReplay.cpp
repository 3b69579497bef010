#include "calibration/HistoryReplay.h"

#include "model/Rates.h"
#include "model/SeasonArithmetic.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// Ages the season works on (the oldest winter animals do not live to another summer).
constexpr int OldestAge = 19;

// What one season hands on from phase to phase: the mortality factors of the summer, the
// females by the calves they lead, and the population before the hunt.
struct Season
{
    const HistorySeason& record;
    SeasonLosses losses;
    MortalityFactors summer{};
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
    const double L = CalvesLostInSummer(s.losses);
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

// The calves by sex with their summer losses.
void calvesInSummer(ModelState& m, const Season& s)
{
    const double c = m.FemaleCalfShare, mc = m.CalfSummerMortality;
    const double lost = OneThird * s.record.trafficCalves + OneThird * WolfCalvesSummer * s.record.wolfKills
                        + s.record.bearKills;
    m.SummerDeathsFemales[0] = m.CalvesBorn * c * mc + lost * c;
    m.SummerDeathsMales[0] = m.CalvesBorn * (1 - c) * mc + lost * (1 - c);
    m.SummerFemales[0] = std::max(0.0, m.SummerCalves * c - m.SummerDeathsFemales[0]);
    m.SummerMales[0] = std::max(0.0, m.SummerCalves * (1 - c) - m.SummerDeathsMales[0]);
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

// The winter: two thirds of the base rate raised by the density after the hunt, traffic and
// wolves; the winter arrays still hold last winter's numbers at the ages no adult was shot.
void winterLosses(ModelState& m, const Season& s)
{
    const MortalityFactors f = WinterMortalityFactors(m, s.summer);
    m.NaturalDeathsWinterCows = m.NaturalDeathsWinterBulls = 0;
    for (int a = OldestAge; a >= 1; --a) {
        const double F = m.SummerFemales[a], M = m.SummerMales[a];
        m.SummerFemales[a] = s.femalesBefore[a];
        m.SummerMales[a] = s.malesBefore[a];
        WinterAgeLosses(m, a, F, M, f, s.losses);
    }
}

// Calves in winter (ordinary losses, eight months of traffic, the wolves' winter kill), and the
// food supply that next year's births follow.
void calvesInWinter(ModelState& m, const Season& s)
{
    CalvesInWinter(m, s.losses);
    m.FecundityFactor = Multifecund(m, FoodHistoryReset{false});
    if (!std::isfinite(m.WinterTotal))
        throw ArithmeticFault{"winter population not finite"};
}

} // namespace

SimulatedYear SeasonYearValues(const ModelState& m)
{
    SimulatedYear y;
    y.summerDensity = m.SummerDensity;
    y.winterDensity = m.WinterDensity;
    y.calvesPerCow = m.CalvesPerCow;
    y.bullShare = m.SummerAdults > 0 ? m.SummerBulls / m.SummerAdults : 0;
    y.harvest = m.HarvestTotal;
    return y;
}

SimulatedYear ReplaySeason(ModelState& m, const HistorySeason& season)
{
    m.CurrentCarryingCapacity = season.capacity;
    clearSeasonResults(m);
    Season s{season, {season.trafficCows, season.trafficBulls, season.trafficCalves, season.wolfKills, season.bearKills}};
    s.summer = SummerMortalityFactors(m);
    SummerAdultLosses(m, s.summer, s.losses);
    calvesAtFoot(m, s);
    AdultsAfterSummer(m);
    calvesInSummer(m, s);
    SummerTotals(m);
    removeHarvest(m, s);
    PopulationAfterTheHunt(m);
    winterLosses(m, s);
    calvesInWinter(m, s);
    return SeasonYearValues(m);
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
