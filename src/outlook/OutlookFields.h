#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "outlook/HuntChoice.h"

namespace ravik {

class Workspace;

// The fields of the window "Prognos med osäkerhet" as a person types them, and how they are read:
// each alternative's hunt options with its rule, and the management goal of the winter density.

/// One alternative's fields as typed; `used` is its tick box.
struct OutlookAlternativeFields
{
    bool used = false;
    std::string quota;  // "Tilldelning per 1000 ha"
    std::string calves; // "Andel kalv (%)"
    std::string bulls;  // "Andel tjur (%)" of the adults
    bool kvotering = true;
    /// "Avstå att skjuta": 0 no rule, else the row of the rules table (1 single calves, 2 one of
    /// twin calves, 3 cows and adult heifers, 4 bulls by antler points).
    int rule = 0;
    std::string ruleFrom; // first hunting week or fewest antler points of the interval
    std::string ruleTo;   // last hunting week or most antler points
};

/// The entries of the list "Avstå att skjuta", index = OutlookAlternativeFields::rule.
const std::vector<std::string>& OutlookRuleChoices();

/// The label of a rule's interval fields: "Jaktveckor" for the week rules, "Taggar" for the
/// antler rule, "Intervall" without a rule.
std::string OutlookRuleIntervalLabel(int rule);

/// Whether the rule takes an interval: every rule but none.
bool OutlookRuleHasInterval(int rule);

/// A number typed with a decimal comma or point, within [low, high]; nothing otherwise.
std::optional<double> ReadOutlookNumber(std::string text, double low, double high);

/// Whether a field holds nothing but spaces.
bool OutlookFieldEmpty(const std::string& text);

/// The hunt options of alternative `index` (0-based), or the Swedish message that says what is
/// wrong with its fields.
std::variant<HuntChoice, std::string> OutlookChoiceOf(const OutlookAlternativeFields& fields, int index);

/// The goal interval of the winter density from its two fields: nothing when both are empty,
/// the interval when both hold densities in order, else the Swedish message.
std::variant<std::optional<std::pair<double, double>>, std::string> OutlookGoalOf(const std::string& low,
                                                                                   const std::string& high);

/// The ± of the starting density from the loaded area's finished estimate, when the workspace
/// holds one: hunting continues from the end of its replay with the estimate's best settings.
/// When the replay continues from Ravik's likelihood estimate, the ± comes from its 95 % interval.
std::optional<double> OutlookEstimateSpread(const Workspace& ws);

} // namespace ravik
