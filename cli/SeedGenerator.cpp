#include "SeedGenerator.h"

#include "CliRun.h"
#include "core/DelimitedText.h"
#include "core/NumberFormat.h"
#include "areadata/AreaRecords.h"
#include "core/Rounding.h"
#include "model/ModelState.h"
#include "model/Processpop.h"
#include "model/Rates.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>

namespace ravik::cli {

namespace {

constexpr int YearCount = SeedLastYear - SeedFirstYear + 1;

// National harvest the areas add up to, moose shot per year. Shaped after the published
// national totals (about 96 000 in 2012, 57 000 in 2024), rounded; not official figures.
constexpr std::array<double, YearCount> NationalHarvest = {
    96000, 90500, 87500, 82000, 84500, 85500, 83000, 82500, 82000, 80500, 76500, 69000, 57000, 55000};
// Wolf territories and bears relative to their 2016 level: wolves grew until the early 2020s and
// were cut back by licensed hunts; the bear population has fallen slowly.
constexpr std::array<double, YearCount> WolfTrend = {
    0.80, 0.85, 0.90, 0.95, 1.00, 1.05, 1.08, 1.10, 1.12, 1.15, 1.15, 1.05, 0.95, 0.95};
constexpr std::array<double, YearCount> BearTrend = {
    1.05, 1.04, 1.02, 1.00, 0.98, 0.96, 0.94, 0.92, 0.90, 0.88, 0.86, 0.82, 0.79, 0.77};

/// What the generator assumes about a county: how far north it lies (0 Skåne .. 1 Norrbotten),
/// its open and built-up land in per cent of the land area, its winter density relative to the
/// others before the first year, its wolf territories and bears around 2016, and, for the
/// counties whose source rows lack a land area, the county's land area (hectares, rounded) from
/// which the missing areas are filled.
struct CountyProfile
{
    int code;
    const char* name;
    double north;
    double openA;
    double openB;
    double urban;
    double density;
    double wolves;
    double bears;
    double landHa;
};

constexpr CountyProfile Counties[] = {
    {1, "Stockholm", 0.35, 13, 4, 14, 9, 1.0, 0, 0},
    {3, "Uppsala", 0.40, 19, 4, 4, 9, 2.0, 0, 0},
    {4, "Södermanland", 0.30, 19, 4, 4, 10, 1.0, 0, 0},
    {5, "Östergötland", 0.25, 21, 4, 4, 10, 0.5, 0, 0},
    {6, "Jönköping", 0.20, 10, 5, 3, 10, 0, 0, 0},
    {7, "Kronoberg", 0.10, 7, 4, 2, 10, 0, 0, 0},
    {8, "Kalmar", 0.15, 13, 5, 3, 10, 0, 0, 0},
    {10, "Blekinge", 0.05, 12, 4, 5, 9, 0, 0, 0},
    {12, "Skåne", 0.00, 38, 5, 10, 7, 0, 0, 0},
    {13, "Halland", 0.10, 20, 5, 5, 8, 0, 0, 0},
    {14, "Västra Götaland", 0.25, 17, 5, 5, 10, 3.0, 0, 0},
    {17, "Värmland", 0.40, 7, 3, 2, 9, 12.0, 60, 0},
    {18, "Örebro", 0.35, 11, 3, 3, 10, 6.0, 0, 854600},
    {19, "Västmanland", 0.38, 14, 3, 4, 9, 4.0, 0, 0},
    {20, "Dalarna", 0.50, 4, 2, 2, 8, 8.0, 600, 2818900},
    {21, "Gävleborg", 0.55, 6, 2, 2, 8, 6.0, 500, 0},
    {22, "Västernorrland", 0.70, 4, 2, 2, 8.5, 0.5, 400, 0},
    {23, "Jämtland", 0.75, 2, 2, 1, 7, 1.0, 700, 4893500},
    {24, "Västerbotten", 0.85, 3, 2, 1, 6, 0.5, 250, 5466500},
    {25, "Norrbotten", 1.00, 2, 1, 1, 3.6, 0, 300, 0},
};

constexpr int NationalCode = 26;
const char* const NationalCountyName = "Nationellt";
const char* const NationalAreaName = "Hela landet";
const char* const CountyAreaName = "Län";

const CountyProfile* findCounty(int code)
{
    for (const CountyProfile& c : Counties)
        if (c.code == code)
            return &c;
    return nullptr;
}

/// Random numbers that depend only on the 64-bit Mersenne Twister, whose output the language
/// fixes, and not on the standard library's distributions, which differ between libraries.
class SeedRandom
{
public:
    explicit SeedRandom(std::uint64_t seed) : m_engine(seed) {}

    double uniform() { return static_cast<double>(m_engine() >> 11) * 0x1p-53; }
    double normal()
    {
        double u1 = uniform();
        while (u1 <= 0)
            u1 = uniform();
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }
    double normal(double mean, double sd) { return mean + sd * normal(); }
    double lognormal(double sigma) { return std::exp(sigma * normal()); }
    int poisson(double lambda)
    {
        if (lambda <= 0)
            return 0;
        if (lambda > 40)
            return static_cast<int>(std::max(0.0, std::round(lambda + std::sqrt(lambda) * normal())));
        const double limit = std::exp(-lambda);
        int k = 0;
        double p = uniform();
        while (p > limit) {
            ++k;
            p *= uniform();
        }
        return k;
    }

private:
    std::mt19937_64 m_engine;
};

std::uint64_t splitmix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

/// The fixed properties of one simulated area, drawn once.
struct AreaPlan
{
    int county = 0;
    int number = 0;
    std::string name;
    std::string countyName;
    double landHa = 0, huntingHa = 0, openAHa = 0, openBHa = 0, urbanHa = 0;
    double youngHa = 0;        // young forest in 2012
    double youngTrend = 0;     // relative change per year
    double densityRatio = 0.4; // winter density over carrying capacity before the first year
    double capacity = 0;       // carrying-capacity control value in 2012
    double capacityTrendRate = 0; // relative fall of the capacity per year
    double capacityTrend = 0;  // its change per year
    int defaultCapacity = 0;   // the board's prior for the capacity, moose per 1000 ha
    double defaultCapacityNoise = 1;
    int cowMortality = 2, bullMortality = 2, calfSummer = 4, calfWinter = 3;
    int calfShare = 45;        // per cent of the harvest
    double bullHarvestShare = 0.57; // bulls' share of the adults shot
    double obsScale = 0.03;    // moose seen per hunter hour per moose per 1000 ha
    int bullWeight = 185, cowWeight = 160, calfWeightBull = 65, calfWeightCow = 61;
    double wolfWeight = 0, bearWeight = 0;
    double targetDensity = 10; // winter density the 2011 harvest held
    double trafficRate = 0.012;
    std::uint64_t seed = 0;
};

/// The generated values of one area (or aggregate) and year. Missing observations are empty.
struct YearRecord
{
    int year = 0;
    long long tjur = 0, ko = 0, tjurkalv = 0, kvigkalv = 0, totalt = 0;
    std::optional<double> tjurobs, reprod, obs;
    long long ungskog = 0, regarea = 0;
    std::array<std::optional<double>, 4> weights{}; // bull, cow, bull calf, heifer calf
    std::array<long long, 4> traffic{};             // bulls, females, calves, unknown
    double varg = 0, bjorn = 0;
};

/// The simulated truth of one area (or aggregate) and year.
struct TruthRecord
{
    int year = 0;
    double winterTotal = 0, summerTotal = 0, kha = 0;
    double harvest = 0;
    double summerCows = 0, summerCalves = 0, summerBulls = 0, summerAdults = 0;
    double capacity = 0, capacityDensity = 0, youngForestShare = 0;
    double harvestRate = 0;
};

struct AreaResult
{
    AreaPlan plan;
    std::vector<YearRecord> years;
    std::vector<TruthRecord> truth; // 2011 .. SeedLastYear
};

double clampd(double x, double lo, double hi)
{
    return std::min(hi, std::max(lo, x));
}

std::vector<SourceArea> withLandAreas(std::vector<SourceArea> areas)
{
    // A county's missing areas share what its listed areas leave of the county's land, but
    // never less than half the county's median area.
    std::map<int, std::vector<double>> listed;
    std::map<int, int> missing;
    for (const SourceArea& a : areas) {
        if (a.landHa > 0)
            listed[a.county].push_back(a.landHa);
        else
            ++missing[a.county];
    }
    for (SourceArea& a : areas) {
        if (a.landHa > 0)
            continue;
        std::vector<double> sizes = listed[a.county];
        std::sort(sizes.begin(), sizes.end());
        const double median = sizes.empty() ? 150000.0 : sizes[sizes.size() / 2];
        double rest = 0;
        if (const CountyProfile* c = findCounty(a.county); c && c->landHa > 0) {
            double sum = 0;
            for (double s : sizes)
                sum += s;
            rest = (c->landHa - sum) / missing[a.county];
        }
        a.landHa = std::round(std::max(rest, 0.5 * median) / 100.0) * 100.0;
    }
    return areas;
}

AreaPlan planArea(const SourceArea& a, const CountyProfile& c, std::uint64_t seed)
{
    AreaPlan p;
    p.county = a.county;
    p.number = a.number;
    p.name = a.name;
    p.countyName = c.name;
    p.seed = splitmix(seed ^ splitmix(static_cast<std::uint64_t>(a.county * 1000 + a.number)));
    SeedRandom r(p.seed);

    p.landHa = a.landHa;
    p.huntingHa = std::round(p.landHa * (0.82 + 0.13 * r.uniform()));
    p.openAHa = std::round(p.landHa * clampd(c.openA * r.lognormal(0.35), 0.5, 55) / 100);
    p.openBHa = std::round(p.landHa * clampd(c.openB * r.lognormal(0.3), 0.5, 12) / 100);
    p.urbanHa = std::round(p.landHa * clampd(c.urban * r.lognormal(0.4), 0.5, 25) / 100);
    p.youngHa = std::round(p.landHa * (9 + 5 * r.uniform() - 2 * c.north) / 100);
    // Forest (young or grown) keeps at least a quarter of the land.
    const double nonForest = (p.openAHa + p.openBHa + p.urbanHa + p.youngHa) / p.landHa;
    if (nonForest > 0.75) {
        p.openAHa = std::round(p.openAHa * 0.75 / nonForest);
        p.openBHa = std::round(p.openBHa * 0.75 / nonForest);
        p.urbanHa = std::round(p.urbanHa * 0.75 / nonForest);
    }
    p.youngTrend = r.normal(-0.015, 0.008);

    // Poorer browse in the north and in the mountains.
    // The capacity follows from the density the area holds (see fitCapacity); browse
    // declines as the young forest of earlier clear-cutting grows up.
    p.densityRatio = clampd(r.normal(0.40, 0.05), 0.28, 0.55);
    p.capacityTrendRate = clampd(r.normal(0.022, 0.007), 0.005, 0.045);
    p.defaultCapacityNoise = r.lognormal(0.12);

    p.cowMortality = r.uniform() < 0.8 ? 2 : 3;
    p.bullMortality = 2 + (r.uniform() < 0.35 ? 1 : 0);
    p.calfSummer = 3 + static_cast<int>(r.uniform() * 4);
    p.calfWinter = 2 + static_cast<int>(r.uniform() * 3);
    p.calfShare = static_cast<int>(Round(clampd(r.normal(45, 3), 36, 54)));
    p.bullHarvestShare = clampd(r.normal(0.55, 0.035), 0.46, 0.64);
    p.obsScale = 0.032 * r.lognormal(0.15);

    // Heavier animals in the north.
    p.bullWeight = static_cast<int>(Round(181 + 26 * c.north + r.normal(0, 4)));
    p.cowWeight = static_cast<int>(Round(143 + 22 * c.north + r.normal(0, 3)));
    p.calfWeightBull = static_cast<int>(Round(61 + 8 * c.north + r.normal(0, 1.5)));
    p.calfWeightCow = p.calfWeightBull - 4;

    p.wolfWeight = c.wolves > 0 ? p.landHa * r.lognormal(0.6) : 0;
    p.bearWeight = c.bears > 0 ? p.landHa * r.lognormal(0.4) : 0;
    p.targetDensity = c.density * r.lognormal(0.15);
    p.trafficRate = 0.014 * r.lognormal(0.25) * (1 + c.urban / 12);
    return p;
}

/// Puts one year's land use, capacity, predators and calf share of the harvest into the model.
void applyYear(ModelState& m, const AreaPlan& p, double youngHa, double capacity, double wolves, double bears,
               int calfShare)
{
    m.LandAreaHa = static_cast<std::int32_t>(p.landHa);
    m.HuntingAreaKha = static_cast<std::int32_t>(std::max<std::int64_t>(1, Round(p.huntingHa / 1000)));
    m.UrbanShare = static_cast<std::int32_t>(Round(p.urbanHa * 100 / p.landHa));
    m.OpenLandShare = static_cast<std::int32_t>(Round((p.openAHa + p.openBHa) * 100 / p.landHa));
    m.YoungForestShare = youngHa * 100 / p.landHa;
    m.ForestLandShare = 100 - static_cast<std::int32_t>(Round(m.YoungForestShare)) - m.UrbanShare - m.OpenLandShare;
    m.YoungForestConstant = 5;
    m.AreaCarryingCapacity = capacity;
    m.CurrentCarryingCapacity = CallCC(m);
    m.Rov.Vargrevir.assign(1, wolves);
    m.Rov.Bjornpop.assign(1, bears);
    m.CalfShareTarget = static_cast<std::uint32_t>(calfShare);
    // Body mass follows the food supply of the latest winter.
    const double food = m.FoodHistory[0];
    m.WeightFactorBull = m.WeightFactorCow = clampd(0.9 + 0.16 * food, 0.88, 1.06);
}

/// Sets the capacity so that the area's density is `densityRatio` of what its land carries, with
/// the land use of the first year, and derives the capacity trend and the board's prior from it.
void fitCapacity(AreaPlan& p, double density)
{
    const double young = p.youngHa * 100 / p.landHa;
    const double urban = static_cast<double>(Round(p.urbanHa * 100 / p.landHa));
    const double open = static_cast<double>(Round((p.openAHa + p.openBHa) * 100 / p.landHa));
    const double forest = 100 - static_cast<double>(Round(young)) - urban - open;
    const double landUse = 5 * young + forest + open;
    p.capacity = clampd(std::round(density * 1000 / (p.densityRatio * landUse)), 60, 900);
    p.capacityTrend = std::round(-p.capacity * p.capacityTrendRate * 10) / 10;
    p.defaultCapacity = static_cast<int>(Round(p.capacity / 10 * p.defaultCapacityNoise));
}

void initialiseModel(ModelState& m, const AreaPlan& p)
{
    m = ModelState{};
    m.CowMortalityPct = p.cowMortality;
    m.BullMortalityPct = p.bullMortality;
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

/// One year with the female harvest rate `harvestRate` and as many bulls shot as make
/// `bullShare` of the adults shot. The model shoots bulls down to a post-hunt bull share, so the
/// year is tried once to learn the cows shot and the bulls present, and then run with the goal
/// that leaves the wanted number of bulls.
bool stepYear(ModelState& m, double harvestRate, double bullShare)
{
    m.SimulatedDensity = std::max(m.WinterTotal, 1.0) / m.HuntingAreaKha;
    m.HarvestRate = harvestRate;
    ModelState trial = m;
    if (!Processpop(trial, FoodHistoryReset{false}))
        return false;
    // Neither the cows shot nor the adults before the hunt depend on the bulls' goal.
    const double cowsShot = trial.HarvestCows;
    const double bullsLeft = std::max(0.0, trial.SummerBulls - bullShare / (1 - bullShare) * cowsShot);
    const double cowsLeft = trial.SummerCows - cowsShot;
    const double goal = bullsLeft + cowsLeft > 0 ? bullsLeft / (bullsLeft + cowsLeft) : 0.4;
    // Hunters spare bulls once they grow scarce.
    m.BullShareGoal = clampd(std::max(goal, 0.22) - m.BullShareAdjust, 0.05, 0.9);
    return Processpop(m, FoodHistoryReset{false});
}

/// A year's traffic kills by class, with the kills of unknown class shared out as the area
/// import shares them.
struct TrafficKills
{
    double bulls = 0, females = 0, calves = 0;
};

/// `reported`: bulls, females, calves and unknown, as the statistics count them.
template <class Count>
TrafficKills classified(const std::array<Count, 4>& reported)
{
    const auto n = [&](std::size_t k) { return static_cast<double>(reported[k]); };
    const double calfShare = 1 - UnknownTrafficBullShare - UnknownTrafficFemaleShare;
    return {n(0) + UnknownTrafficBullShare * n(3), n(1) + UnknownTrafficFemaleShare * n(3), n(2) + calfShare * n(3)};
}

// The police's shares of the classes: bulls, females, calves, unknown.
constexpr std::array<double, 4> TrafficClassShares = {0.22, 0.33, 0.25, 0.20};

/// The kills an area can expect in a year, `trafficRate` of the winter population.
TrafficKills expectedTraffic(const ModelState& m, double trafficRate)
{
    std::array<double, 4> expected{};
    for (std::size_t k = 0; k < expected.size(); ++k)
        expected[k] = trafficRate * m.WinterTotal * TrafficClassShares[k];
    return classified(expected);
}

/// Takes `n` animals from the ages `from`..`to` of an age table, in proportion to their numbers.
void takeFromAges(AgeArray& ages, int from, int to, double n)
{
    double total = 0;
    for (int a = from; a <= to; ++a)
        total += ages[a];
    if (total <= 0)
        return;
    const double keep = std::max(0.0, 1 - n / total);
    for (int a = from; a <= to; ++a)
        ages[a] *= keep;
}

/// The traffic kills fall as the replay of an area's history takes them: a third of the adults in
/// summer, before the hunt, from the animals entering the year (before the model ages them; the
/// 19-year-olds do not live to another summer)...
void trafficBeforeTheYear(ModelState& m, const TrafficKills& k)
{
    takeFromAges(m.WinterFemales, 0, 18, k.females / 3);
    takeFromAges(m.WinterMales, 0, 18, k.bulls / 3);
}

/// ...and the other two thirds of the adults, with all the calves, after the hunt. The year's
/// winter population is counted after the hunt, before these losses, as the replay counts it.
void trafficAfterTheYear(ModelState& m, const TrafficKills& k)
{
    takeFromAges(m.WinterFemales, 1, 19, 2 * k.females / 3);
    takeFromAges(m.WinterMales, 1, 19, 2 * k.bulls / 3);
    const double calves = m.WinterFemales[0] + m.WinterMales[0];
    if (calves > 0) {
        const double keep = std::max(0.0, 1 - k.calves / calves);
        m.WinterFemales[0] *= keep;
        m.WinterMales[0] *= keep;
    }
}

/// One year of the settling runs, with the traffic kills the area can expect.
bool settlingYear(ModelState& m, double harvestRate, double bullShare, double trafficRate)
{
    const TrafficKills k = expectedTraffic(m, trafficRate);
    trafficBeforeTheYear(m, k);
    if (!stepYear(m, harvestRate, bullShare))
        return false;
    trafficAfterTheYear(m, k);
    return true;
}

/// Scales the population so that its winter density is `density`.
void scalePopulation(ModelState& m, double density)
{
    double total = 0;
    for (int a = 0; a < AgeCount; ++a)
        total += m.WinterFemales[a] + m.WinterMales[a];
    const double k = density * m.HuntingAreaKha / total;
    for (int a = 0; a < AgeCount; ++a) {
        m.WinterFemales[a] *= k;
        m.WinterMales[a] *= k;
    }
    m.WinterTotal = density * m.HuntingAreaKha;
}

constexpr double MaxHarvestRate = 0.45;
constexpr int SpinUpYears = 120;

/// Winter density after many years at a constant harvest rate, or -1 when the model failed.
double settledDensity(ModelState m, double rate, const AreaPlan& p)
{
    for (int y = 0; y < SpinUpYears; ++y)
        if (!settlingYear(m, rate, p.bullHarvestShare, p.trafficRate))
            return -1;
    return m.WinterDensity;
}

/// Finds the harvest rate that holds the area at `density` (or at 80 % of what it carries
/// unhunted, when that is lower) and leaves the model settled there. Returns the rate.
double settleArea(ModelState& m, const AreaPlan& p, double density)
{
    const double unharvested = settledDensity(m, 0, p);
    const double target = unharvested > 0 ? std::min(density, 0.8 * unharvested) : density;
    double lo = 0, hi = MaxHarvestRate;
    for (int i = 0; i < 24; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (settledDensity(m, mid, p) > target)
            lo = mid;
        else
            hi = mid;
    }
    const double rate = 0.5 * (lo + hi);
    for (int y = 0; y < SpinUpYears; ++y)
        settlingYear(m, rate, p.bullHarvestShare, p.trafficRate);
    return rate;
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

/// Sampling noise of a survey shrinks with the hunting effort, which grows with the area.
double surveyNoise(double base, double huntingHa, double lo, double hi)
{
    return clampd(base * std::sqrt(150000.0 / huntingHa), lo, hi);
}

std::optional<double> meanWeight(double totalKg, double animals, double noiseKg, SeedRandom& r)
{
    if (animals < 0.5)
        return std::nullopt;
    const double sd = noiseKg * std::sqrt(40.0 / std::max(1.0, animals));
    return std::round(totalKg / animals + r.normal(0, std::min(sd, 8.0)));
}

// Moose seen per hunter hour as a function of the summer density: proportional, or (harder
// areas) saturating, as hunters see no more moose an hour once the forest is full of them.
double seenPerHour(const AreaPlan& p, double density, bool harder)
{
    constexpr double SaturationDensity = 10;
    if (!harder)
        return p.obsScale * density;
    const double x = density / SaturationDensity;
    return p.obsScale * density / std::sqrt(1 + x * x);
}

YearRecord observe(const ModelState& m, const AreaPlan& p, int year, double youngHa,
                   const std::array<long long, 4>& traffic, SeedRandom& r, bool harder)
{
    const double noise = harder ? 2.5 : 1.0;
    YearRecord y;
    y.year = year;
    y.tjur = Round(m.HarvestBulls);
    y.ko = Round(m.HarvestCows);
    y.tjurkalv = Round(m.HarvestMalesByAge[0]);
    y.kvigkalv = Round(m.HarvestFemalesByAge[0]);
    y.totalt = y.tjur + y.ko + y.tjurkalv + y.kvigkalv;

    // The survey is missed now and then (a team that did not report, a changed routine).
    if (r.uniform() >= 0.015) {
        const double obs = seenPerHour(p, m.SummerDensity, harder)
                           * r.lognormal(noise * surveyNoise(0.08, p.huntingHa, 0.04, 0.2));
        y.obs = std::round(obs * 1000) / 1000;
        const double bulls = m.SummerBullShare * 0.93 + r.normal(0, noise * surveyNoise(0.03, p.huntingHa, 0.015, 0.08));
        y.tjurobs = std::round(clampd(bulls, 0.08, 0.7) * 1000) / 1000;
        const double calves = m.CalvesPerCow * 0.95 + r.normal(0, noise * surveyNoise(0.05, p.huntingHa, 0.025, 0.12));
        y.reprod = std::round(clampd(calves, 0.1, 1.4) * 1000) / 1000;
    }

    y.ungskog = Round(youngHa);
    y.regarea = Round(std::min(p.landHa, p.huntingHa * (0.97 + 0.002 * (year - SeedFirstYear)) * r.lognormal(0.005)));

    const double bullCalves = m.HarvestMalesByAge[0], heiferCalves = m.HarvestFemalesByAge[0];
    y.weights[0] = meanWeight(m.HarvestWeightBulls, m.HarvestBulls, 3.0, r);
    y.weights[1] = meanWeight(m.HarvestWeightCows, m.HarvestCows, 2.5, r);
    y.weights[2] = meanWeight(m.WeightFactorBull * m.SlaughterWeightMales[0] * bullCalves, bullCalves, 1.5, r);
    y.weights[3] = meanWeight(m.WeightFactorCow * m.SlaughterWeightFemales[0] * heiferCalves, heiferCalves, 1.5, r);

    y.traffic = traffic;
    y.varg = m.Rov.Vargrevir.empty() ? 0 : m.Rov.Vargrevir[0];
    y.bjorn = m.Rov.Bjornpop.empty() ? 0 : m.Rov.Bjornpop[0];
    return y;
}

/// Adds up areas into a county or the whole country: counts are summed, survey values averaged
/// with the hunting effort (registered area) and the number of moose seen as weights, slaughter
/// weights with the animals weighed.
AreaResult aggregate(const std::vector<const AreaResult*>& parts, int county, const std::string& countyName,
                     const std::string& name)
{
    AreaResult out;
    AreaPlan& p = out.plan;
    p.county = county;
    p.number = 0;
    p.name = name;
    p.countyName = countyName;
    double capacityWeighted = 0, capacityTrendWeighted = 0, defaultWeighted = 0;
    for (const AreaResult* a : parts) {
        p.landHa += a->plan.landHa;
        p.huntingHa += a->plan.huntingHa;
        p.openAHa += a->plan.openAHa;
        p.openBHa += a->plan.openBHa;
        p.urbanHa += a->plan.urbanHa;
        capacityWeighted += a->plan.capacity * a->plan.landHa;
        capacityTrendWeighted += a->plan.capacityTrend * a->plan.landHa;
        defaultWeighted += a->plan.defaultCapacity * a->plan.landHa;
    }
    p.capacity = capacityWeighted / p.landHa;
    p.capacityTrend = capacityTrendWeighted / p.landHa;
    p.defaultCapacity = static_cast<int>(Round(defaultWeighted / p.landHa));

    for (int yi = 0; yi < YearCount; ++yi) {
        YearRecord y;
        y.year = SeedFirstYear + yi;
        double obsW = 0, obsSum = 0, seenW = 0, bullSum = 0, calfSum = 0;
        std::array<double, 4> kg{}, n{};
        for (const AreaResult* a : parts) {
            const YearRecord& s = a->years[static_cast<std::size_t>(yi)];
            y.tjur += s.tjur;
            y.ko += s.ko;
            y.tjurkalv += s.tjurkalv;
            y.kvigkalv += s.kvigkalv;
            y.totalt += s.totalt;
            y.ungskog += s.ungskog;
            y.regarea += s.regarea;
            for (int k = 0; k < 4; ++k)
                y.traffic[static_cast<std::size_t>(k)] += s.traffic[static_cast<std::size_t>(k)];
            y.varg += s.varg;
            y.bjorn += s.bjorn;
            if (s.obs) {
                const double w = static_cast<double>(s.regarea);
                obsW += w;
                obsSum += w * *s.obs;
                const double seen = w * *s.obs;
                seenW += seen;
                bullSum += seen * *s.tjurobs;
                calfSum += seen * *s.reprod;
            }
            const std::array<long long, 4> counts = {s.tjur, s.ko, s.tjurkalv, s.kvigkalv};
            for (std::size_t k = 0; k < 4; ++k) {
                if (s.weights[k]) {
                    kg[k] += *s.weights[k] * static_cast<double>(counts[k]);
                    n[k] += static_cast<double>(counts[k]);
                }
            }
        }
        if (obsW > 0 && seenW > 0) {
            y.obs = std::round(obsSum / obsW * 1000) / 1000;
            y.tjurobs = std::round(bullSum / seenW * 1000) / 1000;
            y.reprod = std::round(calfSum / seenW * 1000) / 1000;
        }
        for (std::size_t k = 0; k < 4; ++k)
            if (n[k] > 0)
                y.weights[k] = std::round(kg[k] / n[k]);
        y.varg = std::round(y.varg * 10) / 10;
        out.years.push_back(y);
    }

    const std::size_t truthYears = parts.front()->truth.size();
    for (std::size_t i = 0; i < truthYears; ++i) {
        TruthRecord t;
        t.year = parts.front()->truth[i].year;
        double youngHa = 0;
        for (const AreaResult* a : parts) {
            const TruthRecord& s = a->truth[i];
            t.winterTotal += s.winterTotal;
            t.summerTotal += s.summerTotal;
            t.kha += s.kha;
            t.harvest += s.harvest;
            t.summerCows += s.summerCows;
            t.summerCalves += s.summerCalves;
            t.summerBulls += s.summerBulls;
            t.summerAdults += s.summerAdults;
            t.capacity += s.capacity * a->plan.landHa;
            t.capacityDensity += s.capacityDensity * a->plan.landHa;
            youngHa += s.youngForestShare * a->plan.landHa / 100;
        }
        t.capacity /= p.landHa;
        t.capacityDensity /= p.landHa;
        t.youngForestShare = youngHa * 100 / p.landHa;
        out.truth.push_back(t);
    }
    return out;
}

std::string real3(double x)
{
    return ServerReal(x);
}

std::string optionalReal(const std::optional<double>& x)
{
    return x ? real3(*x) : std::string();
}

std::string optionalInt(const std::optional<double>& x)
{
    return x ? std::to_string(Round(*x)) : std::string();
}

std::string ratio(double a, double b)
{
    return b > 0 ? real3(a / b) : std::string();
}

void writeArea(std::ostringstream& areas, const AreaResult& a)
{
    const AreaPlan& p = a.plan;
    const double forestHa = p.landHa - p.openAHa - p.openBHa - p.urbanHa;
    areas << p.county << ';' << p.number << ';' << p.name << ';' << p.countyName << ';' << Round(p.huntingHa) << ';'
          << Round(p.landHa) << ';' << Round(forestHa) << ';' << Round(p.openAHa) << ';' << Round(p.openBHa) << ';'
          << Round(p.urbanHa) << ';' << p.defaultCapacity << ";0\n";
}

void writeStatistics(std::ostringstream& out, const AreaResult& a)
{
    for (const YearRecord& y : a.years) {
        out << a.plan.county << ';' << a.plan.number << ';' << y.year << ';' << y.tjur << ';' << y.ko << ';'
            << y.tjurkalv << ';' << y.kvigkalv << ';' << y.totalt << ';' << optionalReal(y.tjurobs) << ';'
            << optionalReal(y.reprod) << ';' << optionalReal(y.obs) << ';' << y.ungskog << ';' << y.regarea;
        for (const auto& w : y.weights)
            out << ';' << optionalInt(w);
        for (long long t : y.traffic)
            out << ';' << t;
        out << ';' << real3(y.varg) << ';' << real3(y.bjorn) << '\n';
    }
}

void writeTruth(std::ostringstream& out, const AreaResult& a, bool withParameters)
{
    const AreaPlan& p = a.plan;
    for (const TruthRecord& t : a.truth) {
        out << p.county << ';' << p.number << ';' << t.year << ';' << real3(t.winterTotal / t.kha) << ';'
            << real3(t.summerTotal / t.kha) << ';' << Round(t.winterTotal) << ';' << Round(t.summerTotal) << ';'
            << Round(t.harvest) << ';' << ratio(t.summerCalves, t.summerCows) << ';'
            << ratio(t.summerBulls, t.summerAdults) << ';' << real3(t.capacity) << ';' << real3(t.capacityDensity)
            << ';' << real3(t.youngForestShare) << ';';
        if (withParameters) {
            out << p.cowMortality << ';' << p.bullMortality << ';' << p.calfSummer << ';' << p.calfWinter << ';'
                << real3(t.harvestRate);
        } else {
            out << ";;;;";
        }
        out << '\n';
    }
}

bool parseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::vector<std::string> splitCsvLine(const std::string& line)
{
    std::vector<std::string> fields;
    splitQuoted(line, ',', fields);
    return fields;
}

} // namespace

double NationalHarvestTarget(int year)
{
    if (year < SeedFirstYear || year > SeedLastYear)
        return 0;
    return NationalHarvest[static_cast<std::size_t>(year - SeedFirstYear)];
}

bool ReadSourceAreas(std::istream& in, std::vector<SourceArea>& areas, std::string& error)
{
    std::string line;
    int lineNumber = 0;
    areas.clear();
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1 || line.empty())
            continue;
        const std::vector<std::string> f = splitCsvLine(line);
        SourceArea a;
        double county = 0, number = 0;
        const auto dash = f.empty() ? std::string::npos : f[0].find('-');
        if (f.size() < 4 || dash == std::string::npos || !parseNumber(f[1], county)
            || !parseNumber(f[0].substr(dash + 1), number) || f[2].empty()
            || (!f[3].empty() && !parseNumber(f[3], a.landHa))) {
            error = "Rad " + std::to_string(lineNumber) + " i områdeslistan kan inte läsas: " + line;
            return false;
        }
        a.county = static_cast<int>(county);
        a.number = static_cast<int>(number);
        a.name = f[2];
        if (!findCounty(a.county) || a.number < 1 || a.number > 99 || a.landHa < 0) {
            error = "Rad " + std::to_string(lineNumber) + " i områdeslistan har ett okänt län eller områdesnummer: "
                    + line;
            return false;
        }
        areas.push_back(a);
    }
    if (areas.empty()) {
        error = "Områdeslistan är tom.";
        return false;
    }
    return true;
}

SeedFiles GenerateSeedData(const std::vector<SourceArea>& source, std::uint64_t seed, const SeedOptions& options)
{
    const std::vector<SourceArea> areas = withLandAreas(source);
    std::vector<AreaResult> results(areas.size());
    std::vector<ModelState> models(areas.size());
    std::vector<double> equilibriumRate(areas.size()), pressure(areas.size(), 1.0);
    std::vector<SeedRandom> random;
    random.reserve(areas.size());

    // Predators: each county's territories and bears shared over its areas by weight.
    std::map<int, double> wolfWeights, bearWeights;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const CountyProfile& c = *findCounty(areas[i].county);
        results[i].plan = planArea(areas[i], c, seed);
        wolfWeights[c.code] += results[i].plan.wolfWeight;
        bearWeights[c.code] += results[i].plan.bearWeight;
        random.emplace_back(splitmix(results[i].plan.seed + 1));
    }
    auto predators = [&](std::size_t i, int yi, double& wolves, double& bears) {
        const AreaPlan& p = results[i].plan;
        const CountyProfile& c = *findCounty(p.county);
        const std::size_t k = static_cast<std::size_t>(std::max(0, yi));
        wolves = wolfWeights[c.code] > 0 ? c.wolves * WolfTrend[k] * p.wolfWeight / wolfWeights[c.code] : 0;
        bears = bearWeights[c.code] > 0 ? c.bears * BearTrend[k] * p.bearWeight / bearWeights[c.code] : 0;
    };
    auto youngForest = [&](std::size_t i, int yi) {
        const AreaPlan& p = results[i].plan;
        return p.youngHa * (1 + p.youngTrend * std::max(0, yi));
    };
    // Harder areas: each year's change of the capacity is the trend times a factor around 1
    // (sometimes negative), and about one year in ten brings a jump of about a tenth. Drawn from
    // a source of their own, in units of the trend and of the capacity, before the capacity is
    // fitted.
    std::vector<std::vector<std::pair<double, double>>> unevenSteps(areas.size());
    if (options.harder)
        for (std::size_t i = 0; i < areas.size(); ++i) {
            SeedRandom r(splitmix(results[i].plan.seed + 7));
            for (int yi = 0; yi < YearCount; ++yi) {
                const double trendFactor = r.normal(1, 1.2);
                const double jump = r.uniform() < 0.1 ? r.normal(0, 0.12) : 0;
                unevenSteps[i].emplace_back(trendFactor, jump);
            }
        }
    auto capacity = [&](std::size_t i, int yi) {
        const AreaPlan& p = results[i].plan;
        if (!options.harder)
            return std::max(60.0, p.capacity + p.capacityTrend * std::max(0, yi));
        double c = p.capacity;
        for (int k = 1; k <= yi && static_cast<std::size_t>(k) < unevenSteps[i].size(); ++k)
            c += p.capacityTrend * unevenSteps[i][static_cast<std::size_t>(k)].first
                 + p.capacity * unevenSteps[i][static_cast<std::size_t>(k)].second;
        return std::max(60.0, c);
    };

    // Before the first year every area is held at its own density by a steady harvest. The
    // densities are scaled together until the country's steady harvest is that of the first year.
    double scale = 1.0;
    for (int round = 0; round < 4; ++round) {
        double total = 0;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            AreaPlan& p = results[i].plan;
            ModelState& m = models[i];
            fitCapacity(p, p.targetDensity * scale);
            initialiseModel(m, p);
            double wolves = 0, bears = 0;
            predators(i, 0, wolves, bears);
            applyYear(m, p, youngForest(i, 0), capacity(i, 0), wolves, bears, p.calfShare);
            scalePopulation(m, p.targetDensity * scale);
            equilibriumRate[i] = settleArea(m, p, p.targetDensity * scale);
            total += m.HarvestTotal;
        }
        scale *= 0.92 * NationalHarvest[0] / total;
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        results[i].plan.targetDensity = models[i].WinterDensity;
        results[i].truth.push_back(truthOf(models[i], SeedFirstYear - 1));
    }

    for (int yi = 0; yi < YearCount; ++yi) {
        const int year = SeedFirstYear + yi;
        std::vector<double> baseRate(areas.size()), bullShare(areas.size());
        std::vector<std::array<long long, 4>> traffic(areas.size());
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const AreaPlan& p = results[i].plan;
            SeedRandom& r = random[i];
            // Traffic kills by class as the police reports them; a fifth stay unclassified.
            const double lambda = p.trafficRate * models[i].WinterTotal;
            for (std::size_t k = 0; k < 4; ++k)
                traffic[i][k] = r.poisson(TrafficClassShares[k] * lambda);
            trafficBeforeTheYear(models[i], classified(traffic[i]));
            double wolves = 0, bears = 0;
            predators(i, yi, wolves, bears);
            wolves = std::round(wolves * r.lognormal(0.1) * 10) / 10;
            bears = std::round(bears * r.lognormal(0.08));
            const int calfShare = static_cast<int>(Round(clampd(p.calfShare + r.normal(0, 1.5), 30, 60)));
            bullShare[i] = clampd(p.bullHarvestShare + r.normal(0, 0.02), 0.4, 0.7);
            applyYear(models[i], p, youngForest(i, yi) * r.lognormal(0.015), capacity(i, yi), wolves, bears,
                      calfShare);
            // Each area's managers drift in how hard they hunt, and ease off when the winter
            // density falls below what they held before.
            pressure[i] *= r.lognormal(0.06);
            const double relative = models[i].WinterDensity / p.targetDensity;
            baseRate[i] = equilibriumRate[i] * pressure[i] * clampd(std::pow(relative, 0.8), 0.5, 1.4);
        }

        // One national factor on every area's harvest rate so that the country meets the
        // year's total.
        auto harvestAt = [&](double factor, std::vector<ModelState>* keep) {
            double total = 0;
            for (std::size_t i = 0; i < areas.size(); ++i) {
                ModelState m = models[i];
                if (!stepYear(m, std::min(MaxHarvestRate, baseRate[i] * factor), bullShare[i]))
                    throw ArithmeticFault{"seed simulation failed"};
                total += m.HarvestTotal;
                if (keep)
                    (*keep)[i] = std::move(m);
            }
            return total;
        };
        const double target = NationalHarvest[static_cast<std::size_t>(yi)];
        double lo = 0, hi = 4;
        for (int it = 0; it < 50; ++it) {
            const double mid = 0.5 * (lo + hi);
            if (harvestAt(mid, nullptr) < target)
                lo = mid;
            else
                hi = mid;
        }
        std::vector<ModelState> next(areas.size());
        harvestAt(0.5 * (lo + hi), &next);
        models = std::move(next);

        for (std::size_t i = 0; i < areas.size(); ++i) {
            ModelState& m = models[i];
            const double youngHa = m.YoungForestShare * results[i].plan.landHa / 100;
            results[i].years.push_back(
                observe(m, results[i].plan, year, youngHa, traffic[i], random[i], options.harder));
            results[i].truth.push_back(truthOf(m, year));
            trafficAfterTheYear(m, classified(traffic[i]));
        }
    }

    // Output order: per county its whole-county entry, then its areas by number; the country last.
    std::vector<std::size_t> order(areas.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(results[a].plan.county, results[a].plan.number)
               < std::pair(results[b].plan.county, results[b].plan.number);
    });

    std::ostringstream areasOut, statsOut, truthOut;
    areasOut << "lan;afo;namn;lansnamn;jaktareal_ha;landareal_ha;skogsmark_ha;oppen_mark_a_ha;oppen_mark_b_ha;"
                "bebyggd_mark_ha;barkraft;barkraft_trend\n";
    statsOut << "lan;afo;ar;tjur;ko;tjurkalv;kvigkalv;totalt;tjurobs;reprod;obs;ungskog_ha;regareal_ha;"
                "slaktvikt_tjur;slaktvikt_ko;slaktvikt_tjurkalv;slaktvikt_kvigkalv;trafik_tjur;trafik_hondjur;"
                "trafik_kalv;trafik_okand;vargrevir;bjornar\n";
    truthOut << "lan;afo;ar;vintertathet;sommartathet;vinterstam;sommarstam;avskjutning;kalv_per_ko;"
                "tjurandel;barkraft;barkraft_tathet;ungskog_procent;kododlighet;tjurdodlighet;"
                "kalvdodlighet_sommar;kalvdodlighet_vinter;avskjutningstakt\n";

    std::vector<const AreaResult*> all;
    std::size_t k = 0;
    while (k < order.size()) {
        const int county = results[order[k]].plan.county;
        std::vector<const AreaResult*> parts;
        for (; k < order.size() && results[order[k]].plan.county == county; ++k)
            parts.push_back(&results[order[k]]);
        const AreaResult whole = aggregate(parts, county, findCounty(county)->name, CountyAreaName);
        writeArea(areasOut, whole);
        writeStatistics(statsOut, whole);
        writeTruth(truthOut, whole, false);
        for (const AreaResult* a : parts) {
            writeArea(areasOut, *a);
            writeStatistics(statsOut, *a);
            writeTruth(truthOut, *a, true);
            all.push_back(a);
        }
    }
    const AreaResult nation = aggregate(all, NationalCode, NationalCountyName, NationalAreaName);
    writeArea(areasOut, nation);
    writeStatistics(statsOut, nation);
    writeTruth(truthOut, nation, false);
    return {areasOut.str(), statsOut.str(), truthOut.str()};
}

namespace {

const char* const SeedUsage =
    "Användning: ravik-cli generate-seed [--areas FIL] [--out MAPP] [--seed N] [--harder]\n"
    "  Simulerar älgstammen i varje förvaltningsområde 2012-2025 med populationsmodellen och skriver\n"
    "  areas.csv, statistics.csv och ground_truth.csv för dataserverns startdata.\n"
    "  --areas  områdeslistan (standard: server/data/source/afo_2022_areas.csv)\n"
    "  --out    mappen som filerna skrivs till (standard: server/data)\n"
    "  --seed   slumpfrö (standard: 2012)\n"
    "  --harder svårare områden: älgobs som mättas över cirka 10 älgar per 1000 ha, större brus i\n"
    "           inventeringarna och en bärkraft som ändras ojämnt (inte startdata, för mätningar)\n";

// Writes beside the target and renames, so an interrupted run never leaves half a file.
bool writeWhole(const std::filesystem::path& path, const std::string& text, std::ostream& err)
{
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << text;
        f.flush();
        if (!f) {
            err << "Kunde inte skriva " << temp.string() << "\n";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        err << "Kunde inte byta namn på " << temp.string() << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

} // namespace

int runGenerateSeed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string areasPath = "server/data/source/afo_2022_areas.csv";
    std::string outDir = "server/data";
    std::uint64_t seed = 2012;
    SeedOptions options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << SeedUsage;
            return ExitOk;
        }
        if (a == "--harder") {
            options.harder = true;
            continue;
        }
        if ((a == "--areas" || a == "--out" || a == "--seed") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--areas") {
                areasPath = v;
            } else if (a == "--out") {
                outDir = v;
            } else {
                double s = 0;
                if (!parseNumber(v, s) || s < 0 || s != std::floor(s) || s > 9e15) {
                    err << "Ogiltigt frö: " << v << "\n";
                    return ExitUsage;
                }
                seed = static_cast<std::uint64_t>(s);
            }
            continue;
        }
        err << "Okänt argument eller värde saknas: " << a << "\n" << SeedUsage;
        return ExitUsage;
    }

    std::ifstream in(areasPath, std::ios::binary);
    if (!in) {
        err << "Kunde inte öppna områdeslistan " << areasPath << "\n";
        return ExitFailure;
    }
    std::vector<SourceArea> areas;
    std::string error;
    if (!ReadSourceAreas(in, areas, error)) {
        err << error << "\n";
        return ExitFailure;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        err << "Kunde inte skapa mappen " << outDir << ": " << ec.message() << "\n";
        return ExitFailure;
    }

    SeedFiles files;
    try {
        files = GenerateSeedData(areas, seed, options);
    } catch (const ArithmeticFault& f) {
        err << "Simuleringen misslyckades: " << f.what() << "\n";
        return ExitFailure;
    }
    const std::filesystem::path dir(outDir);
    if (!writeWhole(dir / "areas.csv", files.areas, err) || !writeWhole(dir / "statistics.csv", files.statistics, err)
        || !writeWhole(dir / "ground_truth.csv", files.groundTruth, err))
        return ExitFailure;
    out << "Skrev " << areas.size() << " områden, " << SeedFirstYear << "-" << SeedLastYear << ", till "
        << outDir << "\n";
    return ExitOk;
}

} // namespace ravik::cli
