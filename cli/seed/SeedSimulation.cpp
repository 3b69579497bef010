#include "seed/SeedSimulation.h"

#include "core/ArithmeticFault.h"
#include "core/Rounding.h"
#include "seed/AreaModel.h"
#include "seed/AreaPlan.h"
#include "seed/Clamp.h"
#include "seed/CountyProfiles.h"
#include "seed/NationalTrends.h"
#include "seed/Observation.h"
#include "seed/Settling.h"
#include "seed/TrafficKills.h"

#include <algorithm>
#include <cmath>

namespace ravik::cli::seed {

SeedSimulation::SeedSimulation(const std::vector<SourceArea>& source, std::uint64_t seed, const SeedOptions& options)
    : m_options(options)
{
    const std::vector<SourceArea> areas = withLandAreas(source);
    m_count = areas.size();
    m_results.resize(m_count);
    m_models.resize(m_count);
    m_equilibriumRate.assign(m_count, 0.0);
    m_pressure.assign(m_count, 1.0);
    m_random.reserve(m_count);
    for (std::size_t i = 0; i < m_count; ++i) {
        const CountyProfile& c = *findCounty(areas[i].county);
        m_results[i].plan = planArea(areas[i], c, seed);
        if (options.realistic)
            planRealistic(m_results[i].plan);
        m_wolfWeights[c.code] += m_results[i].plan.wolfWeight;
        m_bearWeights[c.code] += m_results[i].plan.bearWeight;
        m_random.emplace_back(splitmix(m_results[i].plan.seed + 1));
    }
    drawUnevenSteps();
}

// Harder and realistic areas: each year's change of the capacity is the trend times a factor
// around 1 (sometimes negative), and now and then a year brings a jump (harder: one year in ten,
// about a tenth; realistic: milder, see planRealistic). Drawn from
// a source of their own, in units of the trend and of the capacity, before the capacity is
// fitted.
void SeedSimulation::drawUnevenSteps()
{
    m_unevenSteps.resize(m_count);
    if (!unevenCapacity())
        return;
    for (std::size_t i = 0; i < m_count; ++i) {
        const AreaPlan& p = m_results[i].plan;
        SeedRandom r(splitmix(p.seed + 7));
        for (int yi = 0; yi < YearCount; ++yi) {
            const double trendFactor = r.normal(1, p.trendUnevenness);
            const double jump = r.uniform() < p.jumpChance ? r.normal(0, p.jumpSize) : 0;
            m_unevenSteps[i].emplace_back(trendFactor, jump);
        }
    }
}

// The wolf territories and bears of area `i` in year number `yi`: its share of its county's.
void SeedSimulation::predators(std::size_t i, int yi, double& wolves, double& bears)
{
    const AreaPlan& p = m_results[i].plan;
    const CountyProfile& c = *findCounty(p.county);
    const std::size_t k = static_cast<std::size_t>(std::max(0, yi));
    wolves = m_wolfWeights[c.code] > 0 ? c.wolves * WolfTrend[k] * p.wolfWeight / m_wolfWeights[c.code] : 0;
    bears = m_bearWeights[c.code] > 0 ? c.bears * BearTrend[k] * p.bearWeight / m_bearWeights[c.code] : 0;
}

// The young forest of area `i` in year number `yi`, in hectares.
double SeedSimulation::youngForest(std::size_t i, int yi) const
{
    const AreaPlan& p = m_results[i].plan;
    return p.youngHa * (1 + p.youngTrend * std::max(0, yi));
}

// The carrying-capacity control value of area `i` in year number `yi`.
double SeedSimulation::capacity(std::size_t i, int yi) const
{
    const AreaPlan& p = m_results[i].plan;
    if (!unevenCapacity())
        return std::max(60.0, p.capacity + p.capacityTrend * std::max(0, yi));
    double c = p.capacity;
    for (int k = 1; k <= yi && static_cast<std::size_t>(k) < m_unevenSteps[i].size(); ++k)
        c += p.capacityTrend * m_unevenSteps[i][static_cast<std::size_t>(k)].first
             + p.capacity * m_unevenSteps[i][static_cast<std::size_t>(k)].second;
    return std::max(60.0, c);
}

// Every area settled at its own density times `scale`; returns the country's steady harvest.
double SeedSimulation::settleAll(double scale)
{
    double total = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
        AreaPlan& p = m_results[i].plan;
        ModelState& m = m_models[i];
        fitCapacity(p, p.targetDensity * scale);
        initialiseModel(m, p);
        double wolves = 0, bears = 0;
        predators(i, 0, wolves, bears);
        applyYear(m, p, youngForest(i, 0), capacity(i, 0), wolves, bears, p.calfShare);
        scalePopulation(m, p.targetDensity * scale);
        m_equilibriumRate[i] = settleArea(m, p, p.targetDensity * scale);
        total += m.HarvestTotal;
    }
    return total;
}

void SeedSimulation::settleBeforeFirstYear()
{
    double scale = 1.0;
    for (int round = 0; round < 4; ++round) {
        const double total = settleAll(scale);
        scale *= 0.92 * NationalHarvest[0] / total;
    }
    for (std::size_t i = 0; i < m_count; ++i) {
        m_results[i].plan.targetDensity = m_models[i].WinterDensity;
        m_results[i].truth.push_back(truthOf(m_models[i], SeedFirstYear - 1));
    }
}

// Draws area `i`'s year number `yi` before the hunt: the traffic kills, the predators, the calf
// share, the bulls' share and the young forest, and the harvest rate its managers aim at.
void SeedSimulation::prepareArea(std::size_t i, int yi, YearDraws& draws)
{
    const AreaPlan& p = m_results[i].plan;
    SeedRandom& r = m_random[i];
    // Traffic kills by class as the police reports them; a fifth stay unclassified.
    const double lambda = p.trafficRate * m_models[i].WinterTotal;
    for (std::size_t k = 0; k < 4; ++k)
        draws.traffic[i][k] = r.poisson(TrafficClassShares[k] * lambda);
    trafficBeforeTheYear(m_models[i], classified(draws.traffic[i]));
    double wolves = 0, bears = 0;
    predators(i, yi, wolves, bears);
    wolves = std::round(wolves * r.lognormal(0.1) * 10) / 10;
    bears = std::round(bears * r.lognormal(0.08));
    const int calfShare = static_cast<int>(Round(clampd(p.calfShare + r.normal(0, 1.5), 30, 60)));
    draws.bullShare[i] = clampd(p.bullHarvestShare + r.normal(0, 0.02), 0.4, 0.7);
    applyYear(m_models[i], p, youngForest(i, yi) * r.lognormal(0.015), capacity(i, yi), wolves, bears, calfShare);
    // Each area's managers drift in how hard they hunt, and ease off when the winter
    // density falls below what they held before.
    m_pressure[i] *= r.lognormal(0.06);
    const double relative = m_models[i].WinterDensity / p.targetDensity;
    draws.baseRate[i] = m_equilibriumRate[i] * m_pressure[i] * clampd(std::pow(relative, 0.8), 0.5, 1.4);
}

// The country's harvest with `factor` on every area's harvest rate; the areas' models after
// the year go to `keep` when it is given.
double SeedSimulation::harvestAt(double factor, const YearDraws& draws, std::vector<ModelState>* keep) const
{
    double total = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
        ModelState m = m_models[i];
        if (!stepYear(m, std::min(MaxHarvestRate, draws.baseRate[i] * factor), draws.bullShare[i]))
            throw ArithmeticFault{"seed simulation failed"};
        total += m.HarvestTotal;
        if (keep)
            (*keep)[i] = std::move(m);
    }
    return total;
}

// One national factor on every area's harvest rate so that the country meets the year's total;
// the areas' models move on through the year with it.
void SeedSimulation::meetNationalHarvest(int yi, const YearDraws& draws)
{
    const double target = NationalHarvest[static_cast<std::size_t>(yi)];
    double lo = 0, hi = 4;
    for (int it = 0; it < 50; ++it) {
        const double mid = 0.5 * (lo + hi);
        if (harvestAt(mid, draws, nullptr) < target)
            lo = mid;
        else
            hi = mid;
    }
    std::vector<ModelState> next(m_count);
    harvestAt(0.5 * (lo + hi), draws, &next);
    m_models = std::move(next);
}

// What the county boards report of the year and its truth; then the traffic kills after the hunt.
void SeedSimulation::recordYear(int year, const YearDraws& draws)
{
    for (std::size_t i = 0; i < m_count; ++i) {
        ModelState& m = m_models[i];
        const double youngHa = m.YoungForestShare * m_results[i].plan.landHa / 100;
        m_results[i].years.push_back(
            observe(m, m_results[i].plan, year, youngHa, draws.traffic[i], m_random[i], m_options));
        m_results[i].truth.push_back(truthOf(m, year));
        trafficAfterTheYear(m, classified(draws.traffic[i]));
    }
}

void SeedSimulation::simulateYear(int yi)
{
    YearDraws draws;
    draws.baseRate.resize(m_count);
    draws.bullShare.resize(m_count);
    draws.traffic.resize(m_count);
    for (std::size_t i = 0; i < m_count; ++i)
        prepareArea(i, yi, draws);
    meetNationalHarvest(yi, draws);
    recordYear(SeedFirstYear + yi, draws);
}

} // namespace ravik::cli::seed
