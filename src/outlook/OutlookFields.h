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
/// An estimation still running, or stopped with "Avbryt", has no finished estimate: its spread is
/// an intermediate value.
std::optional<double> OutlookEstimateSpread(const Workspace& ws);

/// The loaded area as the window names it, with the whole names of the area label ("Motala och
/// del av Linköping, Östergötlands län"; the county alone for a whole county), or nothing without
/// an area.
std::string OutlookAreaName(const Workspace& ws);

/// The calendar year of the coming season, the first of the futures: one past the latest season
/// of the year chart, which counts a replay of an area's history from its start year and other
/// seasons from last year.
int OutlookFirstYear(const Workspace& ws);

/// The first rule of the page's rules table that is switched on with an interval, as an
/// alternative's rule fields hold it; "ingen regel" when none is.
void OutlookRuleFromPage(const Workspace& ws, OutlookAlternativeFields& fields);

} // namespace ravik
