/*
 * Turns the futures of one alternative into per-season summaries: for each season and quantity the
 * values across futures are sorted and read off at five quantiles, and a second pass counts the
 * futures below the threshold and those still within the goal, and averages the meat weight.
 */
#include "outlook/OutlookSummary.h"

#include <algorithm>
#include <cmath>

namespace ravik {

double Quantile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    // The empty check above keeps size() - 1 from wrapping. With five values and p = 0.1 the
    // position is 0.4, so the result is the first value plus 0.4 of the step to the second; p = 1
    // lands on the last value, with above clamped to it.
    const double position = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = position - static_cast<double>(below);
    return sorted[below] + weight * (sorted[above] - sorted[below]);
}

std::vector<OutlookSeason> SummariseFutures(const std::vector<std::vector<FutureSeason>>& futures, double threshold,
                                            const std::optional<std::pair<double, double>>& goalInterval)
{
    // The season count comes from the first future, so every future is expected to hold as many
    // seasons.
    const std::size_t years = futures.empty() ? 0 : futures.front().size();
    const double count = static_cast<double>(futures.size());
    std::vector<bool> withinSoFar(futures.size(), true);
    std::vector<OutlookSeason> seasons(years);
    for (std::size_t y = 0; y < years; ++y) {
        OutlookSeason& season = seasons[y];
        season.year = static_cast<int>(y + 1);
        for (std::size_t q = 0; q < OutlookQuantityCount; ++q) {
            std::vector<double> values;
            values.reserve(futures.size());
            for (const auto& future : futures)
                values.push_back(future[y].values[q]);
            std::sort(values.begin(), values.end());
            season.bands[q] = {Quantile(values, 0.025), Quantile(values, 0.10), Quantile(values, 0.50),
                               Quantile(values, 0.90), Quantile(values, 0.975)};
        }
        std::size_t below = 0, within = 0;
        double meat = 0;
        for (std::size_t f = 0; f < futures.size(); ++f) {
            const double winter = futures[f][y].values[static_cast<std::size_t>(OutlookQuantity::WinterDensity)];
            below += winter < threshold ? 1 : 0;
            meat += futures[f][y].meatKg;
            if (goalInterval) {
                // Once a future leaves the interval its flag stays false, so pWithinGoal can only
                // fall from season to season.
                withinSoFar[f] = withinSoFar[f] && winter >= goalInterval->first && winter <= goalInterval->second;
                within += withinSoFar[f] ? 1 : 0;
            }
        }
        // With no futures the shares and meat stay 0 and pWithinGoal stays unset.
        if (count > 0) {
            season.pBelowThreshold = static_cast<double>(below) / count;
            season.expectedMeatKg = meat / count;
            if (goalInterval)
                season.pWithinGoal = static_cast<double>(within) / count;
        }
    }
    return seasons;
}

} // namespace ravik
