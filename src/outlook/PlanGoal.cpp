/*
 * Judges simulated futures against a management goal: PlanGoalProblem rejects goals that cannot be
 * planned for, MeetsGoal gives the hard yes or no for one future, GoalScore a smooth 0..1 version
 * of it, and GoalPartsReached the share and median per part over many futures. Each check reads
 * the last season's values, except the floor, which reads the lowest winter density over all
 * seasons of the future.
 */
#include "outlook/PlanGoal.h"

#include "core/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ravik {

namespace {

// Picks one quantity out of a season by using the OutlookQuantity enumerator as the index into
// `values`.
double value(const FutureSeason& s, OutlookQuantity q)
{
    return s.values[static_cast<std::size_t>(q)];
}

// A logistic step: 0.5 at x = 0, about 0.73 at x = width and about 0.27 at x = −width, so a
// positive x means the limit is kept.
double step(double x, double width)
{
    return 1.0 / (1.0 + std::exp(-x / width));
}

// Gives infinity for a future without seasons, which passes any floor; MeetsGoal and
// GoalPartsReached never reach it with an empty future.
double lowestWinter(const std::vector<FutureSeason>& seasons)
{
    double lowest = std::numeric_limits<double>::infinity();
    for (const FutureSeason& s : seasons)
        lowest = std::min(lowest, value(s, OutlookQuantity::WinterDensity));
    return lowest;
}

// A density with as many decimals as it needs (at most two) and a decimal comma.
std::string density(double d)
{
    // Tries 0 and then 1 decimal before falling back to 2: 8 gives "8", 8.5 needs one decimal,
    // 8.25 needs two.
    for (int decimals = 0; decimals < 2; ++decimals)
        if (std::abs(d * std::pow(10.0, decimals) - std::round(d * std::pow(10.0, decimals))) < 1e-9)
            return F4(d, decimals);
    return F4(d, 2);
}

} // namespace

std::optional<std::string> PlanGoalProblem(const PlanGoal& g)
{
    // The isfinite check rejects NaN and infinity, which would otherwise slip past or fail the
    // range test in ways that depend on the comparison.
    const auto inRange = [](double d) { return std::isfinite(d) && d >= 0 && d <= PlanGoalMaxDensity; };
    if (!inRange(g.low) || !inRange(g.high))
        return "Målets vintertätheter ska vara 0 till 30 älgar per 1000 ha.";
    if (g.low > g.high)
        return "Målets lägsta vintertäthet får inte vara större än den högsta.";
    // Written as !(in range) so that a NaN share, for which both comparisons are false, is
    // rejected too.
    if (g.minBullShare && !(*g.minBullShare >= 0 && *g.minBullShare <= 1))
        return "Den lägsta tjurandelen ska vara 0 till 100 % av de vuxna.";
    if (g.minCalvesPerCow && !(*g.minCalvesPerCow >= 0 && *g.minCalvesPerCow <= 2))
        return "Det lägsta antalet kalvar per ko ska vara 0 till 2.";
    if (g.floor && !inRange(*g.floor))
        return "Golvet för vintertätheten ska vara 0 till 30 älgar per 1000 ha.";
    // A floor above the high end could never be met, since the last winter density is at most
    // `high` and the lowest one is at most the last.
    if (g.floor && *g.floor > g.high)
        return "Golvet för vintertätheten får inte ligga över målets högsta vintertäthet.";
    return std::nullopt;
}

bool MeetsGoal(const std::vector<FutureSeason>& seasons, const PlanGoal& g)
{
    // A future with no seasons has no last season to measure and never counts as meeting the goal.
    if (seasons.empty())
        return false;
    const FutureSeason& last = seasons.back();
    const double winter = value(last, OutlookQuantity::WinterDensity);
    if (winter < g.low || winter > g.high)
        return false;
    if (g.minBullShare && value(last, OutlookQuantity::SummerBullShare) < *g.minBullShare)
        return false;
    if (g.minCalvesPerCow && value(last, OutlookQuantity::CalvesPerCow) < *g.minCalvesPerCow)
        return false;
    return !g.floor || lowestWinter(seasons) >= *g.floor;
}

double GoalScore(const std::vector<FutureSeason>& seasons, const PlanGoal& g)
{
    if (seasons.empty())
        return 0;
    const FutureSeason& last = seasons.back();
    const double winter = value(last, OutlookQuantity::WinterDensity);
    // The step width is 5 % of the interval, at least 0.1: for 8–10 it is 0.1, so a final density
    // of 9.5 scores about 1 × 0.993.
    const double width = std::max(0.1, 0.05 * (g.high - g.low));
    double score = step(winter - g.low, width) * step(g.high - winter, width);
    if (g.minBullShare)
        score *= step(value(last, OutlookQuantity::SummerBullShare) - *g.minBullShare, 0.01);
    if (g.minCalvesPerCow)
        score *= step(value(last, OutlookQuantity::CalvesPerCow) - *g.minCalvesPerCow, 0.02);
    if (g.floor)
        score *= step(lowestWinter(seasons) - *g.floor, width);
    return score;
}

std::vector<GoalPartReach> GoalPartsReached(const std::vector<std::vector<FutureSeason>>& futures, const PlanGoal& g)
{
    std::vector<GoalPartReach> parts;
    // Measures one part over all futures that have seasons: `value` reads what the future reaches
    // and `meets` tests it; with no such futures the part is left out.
    const auto add = [&](GoalPart part, auto value, auto meets) {
        std::vector<double> values;
        int met = 0;
        for (const auto& seasons : futures)
            if (!seasons.empty()) {
                const double v = value(seasons);
                values.push_back(v);
                met += meets(v) ? 1 : 0;
            }
        if (values.empty())
            return;
        // With an even count this picks the upper of the two middle values: of four values, the
        // third smallest.
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        parts.push_back({part, met / static_cast<double>(values.size()), *middle});
    };
    const auto last = [](OutlookQuantity q) {
        return [q](const std::vector<FutureSeason>& seasons) { return value(seasons.back(), q); };
    };
    add(GoalPart::Interval, last(OutlookQuantity::WinterDensity), [&](double v) { return v >= g.low && v <= g.high; });
    if (g.minBullShare)
        add(GoalPart::BullShare, last(OutlookQuantity::SummerBullShare), [&](double v) { return v >= *g.minBullShare; });
    if (g.minCalvesPerCow)
        add(GoalPart::CalvesPerCow, last(OutlookQuantity::CalvesPerCow),
            [&](double v) { return v >= *g.minCalvesPerCow; });
    if (g.floor)
        add(GoalPart::Floor, lowestWinter, [&](double v) { return v >= *g.floor; });
    return parts;
}

std::string GoalIntervalText(const PlanGoal& g)
{
    // For a goal of 7.5 to 10 this reads "7,5–10".
    return density(g.low) + "–" + density(g.high);
}

} // namespace ravik
