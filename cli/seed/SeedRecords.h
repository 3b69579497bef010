#pragma once

#include <array>
#include <optional>
#include <vector>

#include "seed/AreaPlan.h"

namespace ravik::cli::seed {

/// The generated values of one area (or aggregate) and year. Missing observations are empty.
struct YearRecord
{
    int year = 0;
    long long tjur = 0, ko = 0, tjurkalv = 0, kvigkalv = 0, totalt = 0;
    std::optional<double> tjurobs, reprod, obs;
    long long ungskog = 0, regarea = 0;
    std::array<std::optional<double>, 4> weights{}; // bull, cow, bull calf, heifer calf
    std::array<long long, 4> traffic{};             // bulls, females, calves, unknown
    double varg = 0, bjorn = 0;
};

/// The simulated truth of one area (or aggregate) and year.
struct TruthRecord
{
    int year = 0;
    double winterTotal = 0, summerTotal = 0, kha = 0;
    double harvest = 0;
    double summerCows = 0, summerCalves = 0, summerBulls = 0, summerAdults = 0;
    double capacity = 0, capacityDensity = 0, youngForestShare = 0;
    double harvestRate = 0;
};

/// One area (or aggregate) as generated: its plan, its statistics per year and its truth.
struct AreaResult
{
    AreaPlan plan;
    std::vector<YearRecord> years;
    std::vector<TruthRecord> truth; // 2011 .. SeedLastYear
};

} // namespace ravik::cli::seed
