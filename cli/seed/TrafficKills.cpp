/*
 * Turns traffic kills into losses from an area model's age tables, split by class and by season
 * around the hunt. trafficBeforeTheYear and trafficAfterTheYear must bracket the year's step in
 * that order.
 */
#include "seed/TrafficKills.h"

#include <algorithm>

namespace ravik::cli::seed {

namespace {

/// Takes `n` animals from the ages `from`..`to` of an age table, in proportion to their numbers.
void takeFromAges(AgeArray& ages, int from, int to, double n)
{
    double total = 0;
    for (int a = from; a <= to; ++a)
        total += ages[a];
    if (total <= 0)
        return;
    // Every age loses the same fraction: taking 30 from 100 keeps 0.7 of each. Taking more than
    // there are empties the ages instead of going negative.
    const double keep = std::max(0.0, 1 - n / total);
    for (int a = from; a <= to; ++a)
        ages[a] *= keep;
}

} // namespace

TrafficKills expectedTraffic(const ModelState& m, double trafficRate)
{
    std::array<double, 4> expected{};
    for (std::size_t k = 0; k < expected.size(); ++k)
        expected[k] = trafficRate * m.WinterTotal * TrafficClassShares[k];
    return classified(expected);
}

void trafficBeforeTheYear(ModelState& m, const TrafficKills& k)
{
    takeFromAges(m.WinterFemales, 0, 18, k.females / 3);
    takeFromAges(m.WinterMales, 0, 18, k.bulls / 3);
}

void trafficAfterTheYear(ModelState& m, const TrafficKills& k)
{
    takeFromAges(m.WinterFemales, 1, 19, 2 * k.females / 3);
    takeFromAges(m.WinterMales, 1, 19, 2 * k.bulls / 3);
    const double calves = m.WinterFemales[0] + m.WinterMales[0];
    if (calves > 0) {
        // Calves are taken from both sexes' age 0 by one shared fraction.
        const double keep = std::max(0.0, 1 - k.calves / calves);
        m.WinterFemales[0] *= keep;
        m.WinterMales[0] *= keep;
    }
}

} // namespace ravik::cli::seed
