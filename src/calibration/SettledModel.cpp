#include "calibration/SettledModel.h"

#include "model/Processpop.h"
#include "model/Rates.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// The controller's harvest level cannot rise above 1.5, a harvest rate of 0.5.
constexpr double MaxHarvestRate = 0.5;
// The bull-share correction moves the post-hunt goal of the bulls' share by at most this much,
// and keeps it a share: at or above 1 the yearly step would count a negative winter population
// and shoot every bull.
constexpr double MaxBullShareAdjust = 0.45;
constexpr double MinPostHuntShare = 0.01, MaxPostHuntShare = 0.99;
// The correction's largest step in a year. Far from the settled population the bull share misses
// its goal by much; a full step there can carry the correction to where the yearly step's winter
// losses of the bulls, which it reads from the post-hunt goal, kill most bulls, and the search
// would settle there instead of where the long run does.
constexpr double MaxBullStep = 0.01;

// The winter population and its totals times `f`: the yearly step is linear in the population
// once the density it reads is held fixed.
void scalePopulation(ModelState& m, double f)
{
    for (int a = 0; a < AgeCount; ++a) {
        m.WinterFemales[a] *= f;
        m.WinterMales[a] *= f;
    }
    for (double* total : {&m.WinterTotal, &m.WinterDensity, &m.WinterCows, &m.WinterBulls, &m.WinterAdults,
                          &m.WinterCalves})
        *total *= f;
}

// The newest food index and the fecundity it gives, for the winter population as it now stands
// (the yearly step ended with those of the population before scaling).
void refreshFood(ModelState& m)
{
    if (m.CurrentCarryingCapacity <= 0)
        return;
    m.FoodHistory[0] =
        std::max(0.0, 1.0 - checkedDiv(m.WinterTotal, m.LandAreaHa * 0.001 * m.CurrentCarryingCapacity));
    const int n = std::clamp(m.FoodYearsAveraged, 1, 10);
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += m.FoodHistory[static_cast<std::size_t>(i)];
    m.FecundityFactor = std::max(0.1, sum / n);
}

// The largest change of the winter population by age between two years, against its total.
double largestChange(const ModelState& m, const AgeArray& females, const AgeArray& males)
{
    double change = 0, total = 0;
    for (int a = 0; a < AgeCount; ++a) {
        change = std::max({change, std::abs(m.WinterFemales[a] - females[a]), std::abs(m.WinterMales[a] - males[a])});
        total += m.WinterFemales[a] + m.WinterMales[a];
    }
    return total > 0 ? change / total : 0;
}

// A step's gain, halved when the step turns back and regained while it goes on.
struct Damping
{
    double gain = 1;
    double lastStep = 0;

    double step(double wanted)
    {
        if (wanted * lastStep < 0)
            gain = std::max(0.05, 0.5 * gain);
        else
            gain = std::min(1.0, 1.25 * gain);
        lastStep = wanted;
        return gain * wanted;
    }
};

// What the search carries from year to year.
struct Controller
{
    double target = 0;      // the winter total at the target density
    double harvestRate = 0;
    double bullAdjust = 0;
    double slope = 1;       // the fall of the yearly growth per unit of harvest rate
    double lastRate = -1, lastGrowth = 0;
    // The steps' gains: a step that turns back halves its gain (the harvest and the bulls shot
    // pull on each other, and full steps of both can swing for ever), one that goes on regains it.
    Damping harvestGain, bullGain;
    bool held = true;       // the population is held at the target; otherwise it runs free at a bound
};

// A new harvest rate from this year's growth: a secant step once two years give a slope, held
// within a plausible range so that the age structure's own swings cannot mislead it.
void steerHarvest(Controller& c, double growth)
{
    if (c.lastRate >= 0 && std::abs(c.harvestRate - c.lastRate) > 1e-9) {
        const double s = (c.lastGrowth - growth) / (c.harvestRate - c.lastRate);
        if (s > 0.3 && s < 3)
            c.slope = s;
    }
    c.lastRate = c.harvestRate;
    c.lastGrowth = growth;
    c.harvestRate = std::clamp(c.harvestRate + c.harvestGain.step((growth - 1) / c.slope), 0.0, MaxHarvestRate);
}

// Whether the population leaves its bound: a free run at no harvest that has grown past the
// target, or one at the largest harvest that has fallen below it, is held at the target again.
bool backToTarget(const Controller& c, const ModelState& m)
{
    return (c.harvestRate <= 0 && m.WinterTotal > c.target) || (c.harvestRate >= MaxHarvestRate && m.WinterTotal < c.target);
}

// One year of the search. Returns the year's largest relative change, or a negative value when the
// yearly step failed.
double settleYear(ModelState& m, Controller& c)
{
    const AgeArray females = m.WinterFemales, males = m.WinterMales;
    const double before = m.WinterTotal;
    m.SimulatedDensity = checkedDiv(std::max(m.WinterTotal, 1.0), m.HuntingAreaKha);
    m.HarvestRate = c.harvestRate;
    m.BullShareAdjust = c.bullAdjust;
    if (!Processpop(m, FoodHistoryReset{false}) || !(m.WinterTotal > 0))
        return -1;
    const double growth = m.WinterTotal / before;
    double change = std::abs(growth - 1);
    if (c.held) {
        scalePopulation(m, c.target / m.WinterTotal);
        refreshFood(m);
        steerHarvest(c, growth);
        // Held at the target, a population that cannot keep it even unhunted (or that outgrows
        // the largest harvest) runs free at that bound.
        c.held = !((c.harvestRate <= 0 && growth < 1) || (c.harvestRate >= MaxHarvestRate && growth > 1));
    } else if (backToTarget(c, m)) {
        c.held = true;
        change = 1;
    }
    change = std::max(change, largestChange(m, females, males));
    // The bull-share correction keeps the summer bull share at its goal while bulls are shot.
    // The correction follows the bull share's miss whether or not bulls are shot, as the long
    // run's yearly nudges do; a goal the bulls cannot reach leaves it at its bound.
    {
        const double miss = m.BullShareGoal - m.SummerBullShare;
        const double low = std::max(-MaxBullShareAdjust, MinPostHuntShare - m.BullShareGoal);
        const double high = std::min(MaxBullShareAdjust, MaxPostHuntShare - m.BullShareGoal);
        const double step = std::clamp(c.bullGain.step(miss), -MaxBullStep, MaxBullStep);
        const double adjust = std::clamp(c.bullAdjust + step, low, high);
        if (adjust > low && adjust < high)
            change = std::max(change, std::abs(miss));
        c.bullAdjust = adjust;
    }
    return change;
}

} // namespace

SettleResult SettleModel(ModelState& m, const SettleOptions& options)
{
    SettleResult r;
    r.failed = true;
    if (!(m.WinterTotal > 0) || m.HuntingAreaKha <= 0)
        return r;
    Controller c;
    c.target = m.TargetWinterDensity * m.HuntingAreaKha;
    if (!(c.target > 0))
        return r;
    c.harvestRate = std::clamp(m.HarvestRate, 0.0, MaxHarvestRate);
    c.bullAdjust = std::clamp(m.BullShareAdjust, std::max(-MaxBullShareAdjust, MinPostHuntShare - m.BullShareGoal),
                              std::min(MaxBullShareAdjust, MaxPostHuntShare - m.BullShareGoal));
    try {
        scalePopulation(m, c.target / m.WinterTotal);
        refreshFood(m);
        for (r.years = 1; r.years <= options.maxYears; ++r.years) {
            const double change = settleYear(m, c);
            if (change < 0)
                return r;
            if (change < options.tolerance) {
                r.settled = true;
                break;
            }
        }
    } catch (const ArithmeticFault&) {
        return r;
    }
    r.failed = false;
    r.years = std::min(r.years, options.maxYears);
    m.HarvestRate = c.harvestRate;
    m.BullShareAdjust = c.bullAdjust;
    return r;
}

} // namespace ravik
