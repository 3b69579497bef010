/*
 * Decides when a model run has settled into a repeating cycle. observe copies each year's winter
 * state into a ring of nine slots and compares it, through repeats, with the year 1 to 8 places
 * back. For each period it counts how many years in a row have repeated, and it reports the
 * shortest period whose run is long enough.
 */
#include "model/Settling.h"

#include <algorithm>
#include <cmath>

namespace ravik {

bool SettlingWatch::repeats(const Year& now, const Year& before) const
{
    const double t = m_tolerance;
    // The test is written in negated form so that a NaN difference counts as no repeat.
    if (!(std::abs(now.total - before.total) <= t * now.total))
        return false;
    if (std::abs(now.bullShareAdjust - before.bullShareAdjust) > t || std::abs(now.fecundity - before.fecundity) > t
        || std::abs(now.food - before.food) > t || std::abs(now.levels[0] - before.levels[0]) > t * std::abs(now.levels[0])
        || std::abs(now.levels[1] - before.levels[1]) > t)
        return false;
    // Differences in the numbers by age are measured against the tolerance times the current
    // winter population.
    const double animals = t * now.total;
    for (std::size_t a = 0; a < now.females.size(); ++a)
        if (std::abs(now.females[a] - before.females[a]) > animals || std::abs(now.males[a] - before.males[a]) > animals)
            return false;
    return true;
}

int SettlingWatch::observe(const ModelState& m)
{
    constexpr std::size_t Ring = MaxSettlingPeriod + 1;
    Year& now = m_years[m_seen % Ring];
    now.females = m.WinterFemales;
    now.males = m.WinterMales;
    now.levels = {m.Stocks.size() > 0 ? m.Stocks[0].Level : 0, m.Stocks.size() > 1 ? m.Stocks[1].Level : 0};
    now.fecundity = m.FecundityFactor;
    now.bullShareAdjust = m.BullShareAdjust;
    now.food = m.FoodHistory[0];
    now.total = m.WinterTotal;
    int settled = 0;
    for (std::size_t p = 1; p <= MaxSettlingPeriod; ++p) {
        int& run = m_runs[p];
        // A period can only match once at least p earlier years exist, and a single mismatch
        // resets its run to 0.
        run = p <= m_seen && repeats(now, m_years[(m_seen - p) % Ring]) ? run + 1 : 0;
        // Periods are tried from shortest upwards, so the first to qualify wins. Period 1 still
        // needs two repeats in a row, and period 3 needs three.
        if (settled == 0 && run >= std::max(2, static_cast<int>(p)))
            settled = static_cast<int>(p);
    }
    ++m_seen;
    return settled;
}

} // namespace ravik
