#pragma once

#include "model/ModelState.h"

#include <array>
#include <cstddef>

namespace ravik {

// When a model run has settled. A settled population does not stand still: the bull-share nudge
// (±0.0001 a year, see Processpop) keeps it swinging in a cycle of a few years, while the cycle
// itself drifts ever more slowly towards its limit. A run has settled once every year of a whole
// cycle repeats the year one period before it to within a tolerance; an estimator's model run may
// then skip whole periods (see Runthepop), which leaves the cycle's phase where the full run ends.

/// The longest cycle looked for.
constexpr int MaxSettlingPeriod = 8;

/// Watches the years of one tick of a model run.
class SettlingWatch
{
public:
    /// `tolerance`: the largest difference, relative to the winter population for the numbers
    /// by age and absolute for the controller's levels, the fecundity and the bull-share nudge.
    explicit SettlingWatch(double tolerance) : m_tolerance(tolerance) {}

    /// Records the state after a year. Returns the period once the last `period` years (at least
    /// two) have each repeated the year `period` before them (the shortest such period), else 0.
    int observe(const ModelState& m);

private:
    struct Year
    {
        AgeArray females{};
        AgeArray males{};
        std::array<double, 2> levels{};
        double fecundity = 0;
        double bullShareAdjust = 0;
        double food = 0;
        double total = 0;
    };

    bool repeats(const Year& now, const Year& before) const;

    double m_tolerance;
    std::array<Year, MaxSettlingPeriod + 1> m_years{}; // ring, by the year's number
    std::array<int, MaxSettlingPeriod + 1> m_runs{};   // per period: years in a row that repeated
    std::size_t m_seen = 0;
};

} // namespace ravik
