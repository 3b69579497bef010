#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ravik {

/// Columns and rows of the harvest-targets grid.
constexpr int TargetsGridColumns = 8;
constexpr int TargetsGridRows = 13;

/// Texts of the harvest-targets grid, [column][row], UTF-8.
using TargetsGridTexts = std::array<std::array<std::string, TargetsGridRows>, TargetsGridColumns>;

/// The targets grid as the window creates it: the row titles in column 0 ("Avskjutningsmål",
/// "Tjur", ..., "Per 1000 ha") and the header cells "0" and "1" of columns 1 and 2.
TargetsGridTexts initialTargetsGrid();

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

    /// Texts of the harvest-targets grid `StringGrid2` on the page "Jaga". Column 0 holds the
    /// row titles; columns 1 to 7 are seasons: row 0 the year, rows 1 to 3 the target bulls,
    /// females and calves, row 4 their total, row 5 the total per 1000 ha, rows 8 to 12 the
    /// winter population after the season.
    TargetsGridTexts TargetsGrid = initialTargetsGrid();
};

} // namespace ravik
