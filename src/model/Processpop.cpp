#include "model/Processpop.h"

#include "core/Rounding.h"

#include <algorithm>

namespace ravik {

namespace {

constexpr double OneThird = 1.0 / 3.0;
constexpr double TwoThirds = 2.0 / 3.0;
constexpr double OneThirtieth = 1.0 / 30.0;
// Wolf kills on calves: 90 % of the summer third and 70 % of the winter two thirds.
constexpr double WolfCalfSummer = 0.9 * (1.0 / 3.0);
constexpr double WolfCalfWinter = 0.7 * (2.0 / 3.0);
// Wolf kills on adults in winter: 30 % of the winter two thirds.
constexpr double WolfAdultWinter = 0.2;

// Step 1: counters, and the predators' kills of the year. An empty series keeps last
// year's kill numbers.
void startYear(ModelState& m)
{
    m.StepCount += 1;
    m.CalvesBorn = 0;
    m.HarvestCapitalBulls = 0;
    m.HarvestWeightBulls = 0;
    m.HarvestWeightCows = 0;
    m.HarvestWeightCalves = 0;
    m.NaturalDeathsSummerCows = 0;
    m.NaturalDeathsSummerBulls = 0;
    m.NaturalDeathsWinterCows = 0;
    m.NaturalDeathsWinterBulls = 0;
    if (!m.Rov.Vargrevir.empty())
        m.Rov.Vargdodade = static_cast<std::int32_t>(Round(m.Rov.Vargmortalitet * m.Rov.Vargrevir[0]));
    if (!m.Rov.Bjornpop.empty())
        m.Rov.Bjorndodade = static_cast<std::int32_t>(Round(m.Rov.Bjornmortalitet * 0.5 * m.Rov.Bjornpop[0]));
}

// What the steps of one year hand on to later steps of the same year.
struct YearCarry
{
    double s = 0;  // the female share of the calves
    double W = 0;  // moose killed by wolves this year
    double B = 0;  // calves killed by bears this year
    double fF = 0; // summer mortality factors (steps 4-6), the winter's fallback
    double fM = 0;
    double h = 0;  // the female harvest pressure of the last age of step 7 (age 1)
    double bullsToShoot = 0;
    double sWF = 0; // the age-weighted winter mortality of step 12
    double sWM = 0;
    double fWF = 0; // winter mortality factors (step 13)
    double fWM = 0;
    double harvestAgeF = 0; // age sums of the harvest and the winter population (step 14)
    double harvestAgeM = 0;
    double winterAgeF = 0;
    double winterAgeM = 0;
};

// 2.-6. The animals carried into the new year (ages 0..18 and 20: the winter animals of age
// 19 are not carried over), ageing, and the summer mortality factors: the age table is scaled so
// that a third of the base yearly rate falls in summer, then density raises it towards the full
// age-specific curve. The carried sums run through the ages upwards and the factors' sums
// downwards, side by side in one loop so that the processor adds them in parallel; each keeps
// its own order. The factors' sums read the summer animals of age a, the winter animals of age
// a-1 before ageing.
void carryAgeAndSummerFactors(ModelState& m, YearCarry& y)
{
    static_assert(AgeCount == 21, "the ages 0..20");
    double cows = 0, bulls = 0, sF = 0, sM = 0;
    for (int k = 0; k <= 18; ++k) {
        cows += m.WinterFemales[k];
        bulls += m.WinterMales[k];
        const int a = 19 - k;
        const double females = m.WinterFemales[a - 1], males = m.WinterMales[a - 1];
        sF += std::min(females, OneThird * m.MortalityByAgeFemales[a] * females);
        sM += std::min(males, OneThird * m.MortalityByAgeMales[a] * males);
    }
    cows += m.WinterFemales[20];
    bulls += m.WinterMales[20];
    m.SummerCows = cows;
    m.SummerBulls = bulls;
    for (int a = 18; a >= 0; --a) {
        m.SummerFemales[a + 1] = m.WinterFemales[a];
        m.SummerMales[a + 1] = m.WinterMales[a];
    }
    const double kF = sF > 0 ? (m.CowMortalityPct / 100.0) * OneThird * m.SummerCows / sF : 1.0;
    const double kM = sM > 0 ? (m.BullMortalityPct / 100.0) * OneThird * m.SummerBulls / sM : 1.0;
    y.fF = MFactorlimit(kF, m.SimulatedDensity, m.CurrentCarryingCapacity);
    y.fM = MFactorlimit(kM, m.SimulatedDensity, m.CurrentCarryingCapacity);
}

// The losses of one age and sex in a season: its other-cause deaths, which `natural` (the
// season's sum) counts, and its share of the wolves' kills `wolvesOnSex`, shared among the
// `carried` animals of the sex. Without wolves their share is 0 and adding it changes nothing:
// the division is left out (a model run makes thousands of years).
double seasonLosses(double animals, double share, double factor, double mortality, double wolvesOnSex, double carried,
                    bool wolves, double& natural)
{
    double dead = NaturalDeaths(animals, share, factor, mortality);
    natural += dead;
    if (carried > 0 && wolves)
        dead += wolvesOnSex * animals / carried;
    return dead;
}

// 7. Births, summer losses, wolves on adults, and the female harvest.
void summerLossesAndFemaleHarvest(ModelState& m, YearCarry& y)
{
    // The wolves' kills are shared by the adults' sex ratio, which the loop does not change.
    const double adults = m.SummerCows + m.SummerBulls;
    const double c = adults > 0 ? m.SummerCows / adults : 0.5;
    const double wolvesOnCows = OneThirtieth * c * y.W, wolvesOnBulls = OneThirtieth * (1 - c) * y.W;
    const bool wolves = y.W != 0;
    // The sums and the factors the loop reads stay in locals: the same additions in the same
    // order, without a store and a load of the model's field at every age.
    const double fecundityFactor = m.FecundityFactor, harvestRate = m.HarvestRate;
    const double insured = 1 + m.CalfInsurance;
    const double cowsCarried = m.SummerCows, bullsCarried = m.SummerBulls;
    double born = m.CalvesBorn, deathsCows = m.NaturalDeathsSummerCows, deathsBulls = m.NaturalDeathsSummerBulls;
    double h = y.h;
    for (int a = 19; a >= 1; --a) {
        born += std::max(0.0, m.Fecundity[a] * fecundityFactor * m.WinterFemales[a]);
        double females = m.SummerFemales[a], males = m.SummerMales[a];
        const double deadFemales = seasonLosses(females, OneThird, y.fF, m.MortalityByAgeFemales[a], wolvesOnCows,
                                                cowsCarried, wolves, deathsCows);
        const double deadMales = seasonLosses(males, OneThird, y.fM, m.MortalityByAgeMales[a], wolvesOnBulls,
                                              bullsCarried, wolves, deathsBulls);
        m.SummerDeathsFemales[a] = deadFemales;
        m.SummerDeathsMales[a] = deadMales;
        females -= deadFemales;
        males -= deadMales;
        m.SummerFemales[a] = females;
        m.SummerMales[a] = males;
        // Fertile cows are spared: the harvest pressure falls with fecundity.
        h = std::max(0.0, (1 - 0.5 * m.Fecundity[a] * fecundityFactor) * harvestRate * insured);
        m.HarvestFemalesByAge[a] = h * females;
    }
    m.CalvesBorn = born;
    m.NaturalDeathsSummerCows = deathsCows;
    m.NaturalDeathsSummerBulls = deathsBulls;
    y.h = h;
}

// 8. Realised summer mortality, against the animals carried into the year.
void realisedSummerMortality(ModelState& m)
{
    if (m.SummerCows > 0)
        m.SummerMortalityCows = m.NaturalDeathsSummerCows / m.SummerCows;
    if (m.SummerBulls > 0)
        m.SummerMortalityBulls = m.NaturalDeathsSummerBulls / m.SummerBulls;
}

// 9.-10. Summer adults and their losses; the female harvest.
void summerAdultTotals(ModelState& m)
{
    // The sums run side by side in one loop, each in its own order of ages, so that the
    // processor adds them in parallel.
    double cows = 0, bulls = 0, deathsBulls = 0, deathsCows = 0, harvestCows = 0;
    for (int a = 1; a <= 20; ++a) {
        cows += m.SummerFemales[a];
        bulls += m.SummerMales[a];
        deathsBulls += m.SummerDeathsMales[a];
        deathsCows += m.SummerDeathsFemales[a];
        harvestCows += m.HarvestFemalesByAge[a];
    }
    m.SummerCows = cows;
    m.SummerBulls = bulls;
    m.OtherDeathsSummerBulls = deathsBulls;
    m.OtherDeathsSummerCows = deathsCows;
    m.OtherDeathsSummerTotal = m.OtherDeathsSummerBulls + m.OtherDeathsSummerCows;
    m.HarvestCows = harvestCows + m.HarvestFemalesByAge[21];
}

// 11. Bulls to shoot so that the bulls left after the hunt meet the goal share.
void bullsToShoot(ModelState& m, YearCarry& y)
{
    m.WinterCows = m.SummerCows - m.HarvestCows;
    m.WinterTotal = checkedDiv(m.WinterCows, 1 - (m.BullShareGoal + m.BullShareAdjust));
    m.WinterBulls = m.WinterTotal - m.WinterCows;
    y.bullsToShoot = std::max(0.0, m.SummerBulls - m.WinterBulls);
}

// 12. Bull harvest spread over the ages in proportion to their numbers; the animals left.
void spreadBullHarvest(ModelState& m, YearCarry& y)
{
    const double bulls = m.SummerBulls, toShoot = y.bullsToShoot;
    const bool shooting = bulls > 0 && y.h > 0;
    double capital = m.HarvestCapitalBulls, sWF = y.sWF, sWM = y.sWM; // see summerLossesAndFemaleHarvest
    for (int a = 19; a >= 1; --a) {
        const double males = m.SummerMales[a];
        const double shot = shooting ? std::min(bulls, std::max(0.0, males / bulls * toShoot)) : 0;
        m.HarvestMalesByAge[a] = shot;
        if (a >= 6 && a <= 12)
            capital += shot;
        const double winterFemales = std::max(0.0, m.SummerFemales[a] - m.HarvestFemalesByAge[a]);
        const double winterMales = std::max(0.0, males - shot);
        m.WinterFemales[a] = winterFemales;
        m.WinterMales[a] = winterMales;
        sWF += std::min(winterFemales, TwoThirds * m.MortalityByAgeFemales[a] * winterFemales);
        sWM += std::min(winterMales, TwoThirds * m.MortalityByAgeMales[a] * winterMales);
    }
    m.HarvestCapitalBulls = capital;
    y.sWF = sWF;
    y.sWM = sWM;
}

// 13. Two thirds of the base rate fall in winter.
void winterMortalityFactors(const ModelState& m, YearCarry& y)
{
    const double kWF = y.sWF > 0 ? (m.CowMortalityPct / 100.0) * TwoThirds * m.WinterCows / y.sWF : y.fF;
    const double kWM = y.sWM > 0 ? (m.BullMortalityPct / 100.0) * TwoThirds * m.WinterBulls / y.sWM : y.fM;
    y.fWF = MFactorlimit(kWF, m.SimulatedDensity, m.CurrentCarryingCapacity);
    y.fWM = MFactorlimit(kWM, m.SimulatedDensity, m.CurrentCarryingCapacity);
}

// 14. Winter losses, wolves on adults, mean ages and harvest weights.
void winterLosses(ModelState& m, YearCarry& y)
{
    const double adults = m.WinterCows + m.WinterBulls;
    const double b = adults > 0 ? m.WinterCows / adults : 0.5;
    const double wolvesOnCows = WolfAdultWinter * b * y.W, wolvesOnBulls = WolfAdultWinter * (1 - b) * y.W;
    const bool wolves = y.W != 0; // see seasonLosses
    const double cows = m.WinterCows, bulls = m.WinterBulls;
    const double weightCow = m.WeightFactorCow, weightBull = m.WeightFactorBull;
    // The sums in locals, as in summerLossesAndFemaleHarvest.
    double harvestAgeF = y.harvestAgeF, harvestAgeM = y.harvestAgeM, winterAgeF = y.winterAgeF,
           winterAgeM = y.winterAgeM;
    double deathsCows = m.NaturalDeathsWinterCows, deathsBulls = m.NaturalDeathsWinterBulls;
    double weightCows = m.HarvestWeightCows, weightBulls = m.HarvestWeightBulls;
    for (int a = 19; a >= 1; --a) {
        const double shotFemales = m.HarvestFemalesByAge[a], shotMales = m.HarvestMalesByAge[a];
        harvestAgeF += a * shotFemales;
        harvestAgeM += a * shotMales;
        double females = m.WinterFemales[a], males = m.WinterMales[a];
        const double deadFemales = seasonLosses(females, TwoThirds, y.fWF, m.MortalityByAgeFemales[a], wolvesOnCows,
                                                cows, wolves, deathsCows);
        const double deadMales = seasonLosses(males, TwoThirds, y.fWM, m.MortalityByAgeMales[a], wolvesOnBulls,
                                              bulls, wolves, deathsBulls);
        m.WinterDeathsFemales[a] = deadFemales;
        m.WinterDeathsMales[a] = deadMales;
        females = std::max(0.0, females - deadFemales);
        males = std::max(0.0, males - deadMales);
        m.WinterFemales[a] = females;
        m.WinterMales[a] = males;
        winterAgeF += a * females;
        winterAgeM += a * males;
        weightCows += weightCow * m.SlaughterWeightFemales[a] * shotFemales;
        weightBulls += weightBull * m.SlaughterWeightMales[a] * shotMales;
    }
    y.harvestAgeF = harvestAgeF;
    y.harvestAgeM = harvestAgeM;
    y.winterAgeF = winterAgeF;
    y.winterAgeM = winterAgeM;
    m.NaturalDeathsWinterCows = deathsCows;
    m.NaturalDeathsWinterBulls = deathsBulls;
    m.HarvestWeightCows = weightCows;
    m.HarvestWeightBulls = weightBulls;
}

// 15. Realised winter mortality, against the animals left after the hunt (unguarded).
void realisedWinterMortality(ModelState& m)
{
    m.WinterMortalityCows = checkedDiv(m.NaturalDeathsWinterCows, m.WinterCows);
    m.WinterMortalityBulls = checkedDiv(m.NaturalDeathsWinterBulls, m.WinterBulls);
}

// 16.-17. Winter adults, their losses, the adult harvest.
void winterAdultTotals(ModelState& m)
{
    double cows = 0, bulls = 0, deathsBulls = 0, deathsCows = 0, harvestBulls = 0;
    for (int a = 1; a <= 20; ++a) {
        cows += m.WinterFemales[a];
        bulls += m.WinterMales[a];
        deathsBulls += m.WinterDeathsMales[a];
        deathsCows += m.WinterDeathsFemales[a];
        harvestBulls += m.HarvestMalesByAge[a];
    }
    m.WinterCows = cows;
    m.WinterBulls = bulls;
    m.OtherDeathsWinterBulls = deathsBulls;
    m.OtherDeathsWinterCows = deathsCows;
    m.OtherDeathsWinterAdults = m.OtherDeathsWinterBulls + m.OtherDeathsWinterCows;
    m.WinterAdults = m.WinterCows + m.WinterBulls;
    m.HarvestBulls = harvestBulls + m.HarvestMalesByAge[21];
    m.HarvestAdults = m.HarvestCows + m.HarvestBulls;
}

// 18. Calves in summer: other losses, a third of the wolves' kills (90 % on calves) and every
// bear kill.
void calvesInSummer(ModelState& m, const YearCarry& y)
{
    const double s = y.s;
    m.SummerDeathsFemales[0] = m.CalvesBorn * s * m.CalfSummerMortality + y.W * s * WolfCalfSummer + y.B * s;
    m.SummerDeathsMales[0] = m.CalvesBorn * (1 - s) * m.CalfSummerMortality + (1 - s) * y.W * WolfCalfSummer + (1 - s) * y.B;
    m.OtherDeathsSummerTotal = m.OtherDeathsSummerBulls + m.OtherDeathsSummerCows + m.SummerDeathsFemales[0]
                               + m.SummerDeathsMales[0];
    m.SummerFemales[0] = std::max(0.0, m.CalvesBorn * s - m.SummerDeathsFemales[0]);
    m.SummerMales[0] = std::max(0.0, m.CalvesBorn * (1 - s) - m.SummerDeathsMales[0]);
    m.SummerCalves = m.SummerFemales[0] + m.SummerMales[0];
}

// 19. Nudge the post-hunt goal until the summer bull share meets the wanted share.
void nudgeBullShare(ModelState& m)
{
    m.SummerAdults = m.SummerBulls + m.SummerCows;
    if (m.SummerAdults > 0)
        m.SummerBullShare = m.SummerBulls / m.SummerAdults;
    if (m.BullShareGoal >= m.SummerBullShare)
        m.BullShareAdjust += 0.0001;
    else
        m.BullShareAdjust -= 0.0001;
}

// 20. Summer totals.
void summerTotals(ModelState& m)
{
    m.SummerTotal = std::max(0.0, m.SummerCalves + m.SummerAdults);
    if (m.SummerCows > 0)
        m.CalvesPerCow = std::max(0.0, m.SummerCalves / m.SummerCows);
    m.SummerDensity = checkedDiv(m.SummerTotal, m.HuntingAreaKha);
}

// 21. Calves make up CalfShareTarget per cent of the whole harvest.
void calfHarvest(ModelState& m, const YearCarry& y)
{
    const double G = checkedDiv(m.HarvestAdults, 1 - 0.01 * m.CalfShareTarget) - m.HarvestAdults;
    m.HarvestFemalesByAge[0] = std::max(0.0, G * y.s);
    m.HarvestMalesByAge[0] = std::max(0.0, G * (1 - y.s));
    m.HarvestCalves = m.HarvestFemalesByAge[0] + m.HarvestMalesByAge[0];
    if (m.FecundityFactor > 0)
        m.HarvestWeightCalves = m.WeightFactorCow * m.SlaughterWeightFemales[0] * m.HarvestFemalesByAge[0]
                                + m.WeightFactorBull * m.SlaughterWeightMales[0] * m.HarvestMalesByAge[0];
}

// 22. Mean ages of the harvest.
void harvestMeanAges(ModelState& m, const YearCarry& y)
{
    if (m.HarvestBulls > 0)
        m.HarvestBullMeanAge = y.harvestAgeM / m.HarvestBulls;
    if (m.HarvestCows > 0)
        m.HarvestCowMeanAge = y.harvestAgeF / m.HarvestCows;
}

// 23. Calves after the hunt; the winter totals count them before their winter losses.
void calvesAfterHunt(ModelState& m)
{
    m.WinterFemales[0] = std::max(0.0, m.SummerFemales[0] - m.HarvestFemalesByAge[0]);
    m.WinterMales[0] = std::max(0.0, m.SummerMales[0] - m.HarvestMalesByAge[0]);
    m.WinterCalves = m.WinterFemales[0] + m.WinterMales[0];
    m.WinterTotal = m.WinterAdults + m.WinterCalves;
    m.WinterDensity = checkedDiv(m.WinterTotal, m.HuntingAreaKha);
}

// 24. Harvest totals.
void harvestTotals(ModelState& m)
{
    m.HarvestTotal = m.HarvestAdults + m.HarvestCalves;
    m.HarvestPerKha = checkedDiv(m.HarvestTotal, m.HuntingAreaKha);
}

// 25. Mean ages of the winter population.
void winterMeanAges(ModelState& m, const YearCarry& y)
{
    if (m.WinterCows > 0)
        m.WinterCowMeanAge = y.winterAgeF / m.WinterCows;
    if (m.WinterBulls > 0)
        m.WinterBullMeanAge = y.winterAgeM / m.WinterBulls;
}

// 26. Calves in winter: other losses and the wolves' winter kills (70 % on calves).
void calvesInWinter(ModelState& m, const YearCarry& y)
{
    m.WinterDeathsFemales[0] = m.WinterFemales[0] * m.CalfWinterMortality + y.W * y.s * WolfCalfWinter;
    m.WinterDeathsMales[0] = m.WinterMales[0] * m.CalfWinterMortality + (1 - y.s) * y.W * WolfCalfWinter;
    m.WinterFemales[0] = std::max(0.0, m.WinterFemales[0] - m.WinterDeathsFemales[0]);
    m.WinterMales[0] = std::max(0.0, m.WinterMales[0] - m.WinterDeathsMales[0]);
    m.OtherDeathsWinterAdults += m.WinterDeathsFemales[0] + m.WinterDeathsMales[0];
}

// Overflow anywhere in the year surfaces as a non-finite total.
void checkFinite(const ModelState& m)
{
    if (!std::isfinite(m.WinterTotal) || !std::isfinite(m.SummerTotal) || !std::isfinite(m.HarvestTotal))
        throw ArithmeticFault{"population not finite"};
}

// Steps 2 to 27. The order is part of the method: several totals serve first as
// intermediate values and are then overwritten with their final meaning.
void yearlyStep(ModelState& m, FoodHistoryReset foodReset)
{
    YearCarry y;
    y.s = m.FemaleCalfShare;
    y.W = m.Rov.Vargdodade;
    y.B = m.Rov.Bjorndodade;
    carryAgeAndSummerFactors(m, y);
    summerLossesAndFemaleHarvest(m, y);
    realisedSummerMortality(m);
    summerAdultTotals(m);
    bullsToShoot(m, y);
    spreadBullHarvest(m, y);
    winterMortalityFactors(m, y);
    winterLosses(m, y);
    realisedWinterMortality(m);
    winterAdultTotals(m);
    calvesInSummer(m, y);
    nudgeBullShare(m);
    summerTotals(m);
    calfHarvest(m, y);
    harvestMeanAges(m, y);
    calvesAfterHunt(m);
    harvestTotals(m);
    winterMeanAges(m, y);
    calvesInWinter(m, y);
    // 27. Births of the next year follow the food supply of the latest winters.
    m.FecundityFactor = Multifecund(m, foodReset);
    checkFinite(m);
}

} // namespace

bool Processpop(ModelState& m, FoodHistoryReset foodReset)
{
    startYear(m);
    try {
        yearlyStep(m, foodReset);
    } catch (const ArithmeticFault&) {
        return false;
    }
    return true;
}

} // namespace ravik
