#include "seed/Observation.h"

#include "core/Rounding.h"
#include "seed/Clamp.h"
#include "seed/SeedYears.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ravik::cli::seed {

namespace {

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
// areas, and the realistic ones with a half-saturation density) saturating, as hunters see no
// more moose an hour once the forest is full of them.
double seenPerHour(const AreaPlan& p, double density, bool harder)
{
    constexpr double SaturationDensity = 10;
    if (p.halfSaturation > 0)
        return p.obsScale * density / (1 + density / p.halfSaturation);
    if (!harder)
        return p.obsScale * density;
    const double x = density / SaturationDensity;
    return p.obsScale * density / std::sqrt(1 + x * x);
}

} // namespace

YearRecord observe(const ModelState& m, const AreaPlan& p, int year, double youngHa,
                   const std::array<long long, 4>& traffic, SeedRandom& r, const SeedOptions& options)
{
    const bool harder = options.harder;
    const double noise = harder ? 2.5 : 1.0;
    // The realistic set's noise levels are the area's own.
    const bool own = options.realistic;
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
                           * r.lognormal(own ? p.obsNoise : noise * surveyNoise(0.08, p.huntingHa, 0.04, 0.2));
        y.obs = std::round(obs * 1000) / 1000;
        const double bullSd = own ? p.bullNoise : noise * surveyNoise(0.03, p.huntingHa, 0.015, 0.08);
        const double bulls = m.SummerBullShare * 0.93 + r.normal(0, bullSd);
        y.tjurobs = std::round(clampd(bulls, 0.08, 0.7) * 1000) / 1000;
        const double calfSd = own ? p.calfNoise : noise * surveyNoise(0.05, p.huntingHa, 0.025, 0.12);
        const double calves = m.CalvesPerCow * 0.95 + r.normal(0, calfSd);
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

} // namespace ravik::cli::seed
