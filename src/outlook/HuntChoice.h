#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ravik {

class Workspace;

/// The hunt options a person sets on the page "Jaga" before the seasons: the target (quota per
/// 1000 ha, calf share, bulls' share of the adults), "Kvotering" and the hunting rules. Unset
/// target parts keep what the first season takes from the last modelled year.
struct HuntChoice
{
    struct Rule
    {
        int row;  // row of the rules table: 1 single calves, 2 twins, 3 cows, 4 antlers
        int low;  // 1..20
        int high; // low..21
    };

    std::optional<float> quotaPerKha;
    std::optional<std::uint32_t> calfSharePct;
    std::optional<float> bullShare;
    bool kvotering = true;
    std::vector<Rule> rules;
};

/// Sets "Kvotering" and switches each rule on with its interval, as a person does it in the
/// rules table and its dialog. When hunting is already under way (after an area's replay) the
/// target parts the choice sets become the target of the coming season and those after it.
void ApplyHuntChoice(Workspace& ws, const HuntChoice& choice);

/// One press of the next-season button. The first press takes the target parts the choice sets
/// in place of the last modelled year's, split as the spin buttons split them. Returns the
/// failure message the press left in Workspace::lastFailure, or nothing.
std::optional<std::string> PressNextSeason(Workspace& ws, const HuntChoice& choice);

} // namespace ravik
