/*
 * Builds one area result from several parts: a plan made by summing land and land-weighting
 * capacity, one year record per seed year, and one truth record per truth year of the first part.
 * parts must be non-empty with positive total land, and every part must hold at least YearCount
 * years and as many truth records as the first.
 */
#include "seed/Aggregation.h"

#include "core/Rounding.h"
#include "seed/SeedYears.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace ravik::cli::seed {

namespace {

// The parts' land added up, and the capacity, its trend and the board's prior weighted with the
// land.
AreaPlan aggregatePlan(const std::vector<const AreaResult*>& parts, int county, const std::string& countyName,
                       const std::string& name)
{
    AreaPlan p;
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
        // Land weighting: parts of 1000 ha at capacity 100 and 3000 ha at capacity 200 give
        // (100000 + 600000) / 4000 = 175.
        capacityWeighted += a->plan.capacity * a->plan.landHa;
        capacityTrendWeighted += a->plan.capacityTrend * a->plan.landHa;
        defaultWeighted += a->plan.defaultCapacity * a->plan.landHa;
    }
    p.capacity = capacityWeighted / p.landHa;
    p.capacityTrend = capacityTrendWeighted / p.landHa;
    // The prior is averaged in double and only then rounded to an integer.
    p.defaultCapacity = static_cast<int>(Round(defaultWeighted / p.landHa));
    return p;
}

// The parts' statistics of year number `yi` (0 = SeedFirstYear) added up.
YearRecord aggregateYear(const std::vector<const AreaResult*>& parts, int yi)
{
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
        // Only parts with a survey value count here. The sighting rate is weighted by registered
        // area, and the bull share and calves per cow are weighted by moose seen (area times
        // rate). Both are read whenever obs is present.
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
    // With no surveyed part the survey values stay empty; otherwise they are rounded to three
    // decimals, so 0.12345 becomes 0.123.
    if (obsW > 0 && seenW > 0) {
        y.obs = std::round(obsSum / obsW * 1000) / 1000;
        y.tjurobs = std::round(bullSum / seenW * 1000) / 1000;
        y.reprod = std::round(calfSum / seenW * 1000) / 1000;
    }
    // Weights are averaged over the animals of each class in the parts that report one: 10 bulls
    // at 180 kg and 30 at 200 kg give 195 kg.
    for (std::size_t k = 0; k < 4; ++k)
        if (n[k] > 0)
            y.weights[k] = std::round(kg[k] / n[k]);
    // Wolves are summed unrounded and rounded to one decimal only once, at the end.
    y.varg = std::round(y.varg * 10) / 10;
    return y;
}

// The parts' truth number `i` added up; the capacity and the young forest weighted with the
// land, of which the aggregate has `landHa`.
TruthRecord aggregateTruth(const std::vector<const AreaResult*>& parts, std::size_t i, double landHa)
{
    TruthRecord t;
    // The year is taken from the first part, so the parts are expected to list the same years in
    // the same order.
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
        // Young forest turns from per cent into hectares and back: 1000 ha at 10 % and 3000 ha at
        // 20 % give 700 ha, which is 17.5 % of 4000 ha.
        youngHa += s.youngForestShare * a->plan.landHa / 100;
    }
    t.capacity /= landHa;
    t.capacityDensity /= landHa;
    t.youngForestShare = youngHa * 100 / landHa;
    return t;
}

} // namespace

AreaResult aggregate(const std::vector<const AreaResult*>& parts, int county, const std::string& countyName,
                     const std::string& name)
{
    AreaResult out;
    out.plan = aggregatePlan(parts, county, countyName, name);
    for (int yi = 0; yi < YearCount; ++yi)
        out.years.push_back(aggregateYear(parts, yi));
    const std::size_t truthYears = parts.front()->truth.size();
    for (std::size_t i = 0; i < truthYears; ++i)
        out.truth.push_back(aggregateTruth(parts, i, out.plan.landHa));
    return out;
}

} // namespace ravik::cli::seed
