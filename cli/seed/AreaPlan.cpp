#include "seed/AreaPlan.h"

#include "core/Rounding.h"
#include "seed/Clamp.h"
#include "seed/SeedRandom.h"

#include <cmath>

namespace ravik::cli::seed {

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

void planRealistic(AreaPlan& p)
{
    SeedRandom r(splitmix(p.seed + 11));
    // Natural mortality around and mostly above what the import assumes (cows and bulls 2 %,
    // calves 4 + 4 %): harsh winters, disease, parasites and traffic vary between areas.
    p.cowMortality = static_cast<int>(Round(clampd(3.2 * r.lognormal(0.45), 1, 8)));
    p.bullMortality = static_cast<int>(Round(clampd(p.cowMortality + 1.5 * r.uniform(), 1, 9)));
    p.calfSummer = static_cast<int>(Round(clampd(5 * r.lognormal(0.4), 2, 12)));
    p.calfWinter = static_cast<int>(Round(clampd(4 * r.lognormal(0.4), 1, 9)));
    // Four areas in ten have hunters whose sightings saturate, from about 6 to 20 moose per
    // 1000 ha.
    p.halfSaturation = r.uniform() < 0.4 ? std::round(6 * std::exp(1.2 * r.uniform())) : 0;
    p.obsNoise = 0.10 + 0.10 * r.uniform();
    const double small = std::sqrt(150000.0 / p.huntingHa);
    p.calfNoise = clampd(0.075 * small, 0.04, 0.18);
    p.bullNoise = clampd(0.045 * small, 0.025, 0.12);
    // Capacities that grow in some areas and fall in others, unevenly, with a rare jump.
    p.capacityTrendRate = clampd(r.normal(0.008, 0.015), -0.02, 0.04);
    p.trendUnevenness = 0.6;
    p.jumpChance = 0.05;
    p.jumpSize = 0.08;
}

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

} // namespace ravik::cli::seed
