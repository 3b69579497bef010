#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ravik {

/// Columns and rows of the harvest-targets grid.
constexpr int TargetsGridColumns = 8;
constexpr int TargetsGridRows = 13;

/// The harvest target set and the management goals (32-bit reals, as they are stored).
struct TargetSet
{
    float QuotaPerKha = 3.0f;      // animals shot per 1000 ha of hunting area
    float BullShareTarget = 0.54f; // bulls' share of the adult harvest
    float QuotaBulls = 0;
    float QuotaCows = 0;
    float QuotaCalves = 0;

    // Management goals, factory values of the goals table.
    float GoalReproduction = 0.75f; // calves per female at hunt start
    float GoalBullShare = 40;       // % of adults in the summer population
    float GoalCapitalBulls = 15;    // % of the bulls shot aged 6 to 12
    float GoalCalfShare = 50;       // % of the total harvest
    float GoalCowMeanAge = 4.5f;    // years, females shot
    float GoalUtilisation = 90;     // % of the harvest target reached
    float GoalBrowsing = 130;       // moose per 1000 ha of young forest

    /// Texts of the harvest-targets grid, [column][row], UTF-8.
    std::array<std::array<std::string, TargetsGridRows>, TargetsGridColumns> TargetsGrid{};
};

} // namespace ravik
