/*
 * Keeps the four hunting rules and the rules table that shows them, and answers the hunt's
 * questions about them. A click on the table switches a rule on or off or opens the dialog. The
 * dialog's From and To handlers clamp and order the choice, and RuleDialogSave writes it into the
 * rule and its table text. The hunt asks weekRuleForbids about calves and cows by week, with type
 * equal to table row plus one, and asks antlerProtected about bulls. weekRulesApply and
 * rulesLocked decide how historical seasons are treated.
 */
#include "hunt/HuntRules.h"

#include "core/Host.h"

#include <algorithm>

namespace ravik {

namespace {

const char* const LockedMessage =
    "Regler är inaktiva då historisk avskjutning används. Vänta till historiska avskjutning är slut.";
const char* const IntervalOrderMessage = "TILL-datum kan inte vara före FRÅN-datum!";
const char* const SetIntervalInvitation = "Klicka här för att sätta intervall";

// This row's interval counts antler points rather than weeks, which changes its text.
constexpr int AntlerRow = 4;

// Row 0 holds the headers, so callers leave it alone.
bool isRuleRow(int row)
{
    return row >= 1 && row <= 4;
}

// The text of a saved interval. Saving in the dialog says "jaktvecka"; showing a saved
// interval again when a rule is switched back on says "vecka".
std::string intervalText(int row, int low, int high, bool justSaved)
{
    // Example: row 4 with 2..4 gives "Mellan 2 och 4 taggar".
    if (row == AntlerRow)
        return "Mellan " + std::to_string(low) + " och " + std::to_string(high) + " taggar";
    const char* week = justSaved ? "jaktvecka " : "vecka ";
    return std::string("Från ") + week + std::to_string(low) + " t.o.m. " + week + std::to_string(high);
}

} // namespace

RulesGridTexts initialRulesGrid()
{
    RulesGridTexts grid{};
    grid[0] = {"REGLER: Avstå att skjuta:", "- enkelkalvar", "- dubbelkalv", "- ko och vuxen kviga",
               "- tjur (taggintervall t.ex. 2-4)"};
    // StringGrid3SelectCell compares column 1 with "Ja" and "Nej" literally, so these texts must
    // match exactly.
    grid[1] = {"Aktiv", "Nej", "Nej", "Nej", "Nej"};
    grid[2][0] = "Begränsning (veckor eller intervall)";
    return grid;
}

TRule& HuntRules::rule(int row)
{
    switch (row) {
    case 1: return SingleCalfRule;
    case 2: return TwinCalfRule;
    case 3: return CowRule;
    // Any row other than 1 to 3, including 0 or 5, returns the antler rule, so callers check the
    // range first.
    default: return AntlerRule;
    }
}

const TRule& HuntRules::rule(int row) const
{
    return const_cast<HuntRules*>(this)->rule(row);
}

std::int64_t seasonRecordIndex(std::int32_t StartYearIndex, std::int32_t SeasonIndex)
{
    // StartYearIndex 0 wraps to 4294967295, so season 1 gives 4294967296, beyond any history.
    // Example: start 3 with season 2 gives 4.
    const std::uint32_t before = static_cast<std::uint32_t>(StartYearIndex) - 1u;
    return static_cast<std::int64_t>(before) + SeasonIndex;
}

bool weekRulesApply(std::int64_t recordIndex, std::int32_t YearsWithHarvest, bool ManualSeasons)
{
    // A replayed historical season follows the real harvest of its year, which no rule shaped.
    return recordIndex > YearsWithHarvest || ManualSeasons;
}

bool weekRuleForbids(const HuntRules& rules, int week, int type)
{
    // Types 2 to 4 read rows 1 to 3, so the antler rule on row 4 never acts by week.
    if (type < 2 || type > 4)
        return false;
    const TRule& r = rules.rule(type - 1);
    // Both bounds count: an interval of 3 to 5 forbids weeks 3, 4 and 5.
    return r.Active && r.IntervalSet && r.Low <= week && week <= r.High;
}

bool Ruleactive(const HuntRules& rules, std::int64_t recordIndex, std::int32_t YearsWithHarvest, bool ManualSeasons,
                int week, int type)
{
    return weekRulesApply(recordIndex, YearsWithHarvest, ManualSeasons) && weekRuleForbids(rules, week, type);
}

bool antlerRuleSet(const HuntRules& rules)
{
    return rules.AntlerRule.Active && rules.AntlerRule.IntervalSet;
}

bool antlerProtected(const HuntRules& rules, int points)
{
    const TRule& r = rules.AntlerRule;
    return antlerRuleSet(rules) && r.Low <= points && points <= r.High;
}

bool rulesLocked(bool historicalData, std::int32_t SeasonIndex, std::int32_t YearsWithHarvest)
{
    // Example: with YearsWithHarvest 5, SeasonIndex 3 gives 4 < 5 and is locked, while SeasonIndex
    // 4 is not.
    return historicalData && static_cast<std::int64_t>(SeasonIndex) + 1 < YearsWithHarvest;
}

void StringGrid3SelectCell(HuntRules& rules, Host& host, int column, int row, bool locked)
{
    // The lock is tested before the row, so a click on any cell shows the message.
    if (locked) {
        host.showMessage(LockedMessage, "Ravik");
        return;
    }
    if (!isRuleRow(row))
        return;
    TRule& r = rules.rule(row);
    std::string& active = rules.RulesGrid[1][static_cast<std::size_t>(row)];
    std::string& interval = rules.RulesGrid[2][static_cast<std::size_t>(row)];

    // A rule that was never saved has Low and High 0, which clamp to 1.
    if (column == 2 && active == "Ja") {
        // The lists show the saved interval; a rule without one starts at week 1.
        RuleDialogState& d = rules.Dialog;
        d.Open = true;
        d.Rule = row;
        d.From = std::clamp<int>(r.Low, 1, RuleDialogFromMax);
        d.To = std::clamp<int>(r.High, 1, RuleDialogToMax);
        return;
    }
    if (column != 1)
        return;
    if (active == "Nej") {
        r.Active = true;
        active = "Ja";
        // A rule switched back on shows its saved interval with "vecka", not "jaktvecka".
        interval = r.IntervalSet ? intervalText(row, r.Low, r.High, false) : SetIntervalInvitation;
    } else if (active == "Ja") {
        r.Active = false;
        active = "Nej";
        // A rule with a saved interval gets a single space, and one without gets an empty text.
        interval = r.IntervalSet ? " " : "";
    }
}

void RuleDialogFromChange(HuntRules& rules, int from)
{
    if (rules.Dialog.Open)
        rules.Dialog.From = std::clamp(from, 1, RuleDialogFromMax);
}

void RuleDialogToChange(HuntRules& rules, Host& host, int to)
{
    RuleDialogState& d = rules.Dialog;
    if (!d.Open)
        return;
    d.To = std::clamp(to, 1, RuleDialogToMax);
    if (d.To < d.From) {
        d.To = d.From;
        host.showMessage(IntervalOrderMessage, "Ravik");
    }
}

bool RuleDialogSave(HuntRules& rules, Host& host)
{
    RuleDialogState& d = rules.Dialog;
    if (!d.Open)
        return false;
    // From can change after To was set, leaving To below it, so the order is checked again here.
    if (d.To < d.From) {
        d.To = d.From;
        host.showMessage(IntervalOrderMessage, "Ravik");
        return false;
    }
    TRule& r = rules.rule(d.Rule);
    // From and To were clamped to 1..20 and 1..21, so they fit the byte fields.
    r.Low = static_cast<std::uint8_t>(d.From);
    r.High = static_cast<std::uint8_t>(d.To);
    r.IntervalSet = true;
    rules.RulesGrid[2][static_cast<std::size_t>(d.Rule)] = intervalText(d.Rule, d.From, d.To, true);
    d.Open = false;
    return true;
}

void RuleDialogClose(HuntRules& rules)
{
    rules.Dialog.Open = false;
}

void SwitchOffRules(HuntRules& rules)
{
    // Only Active and column 1 are reset, while Low, High, IntervalSet and column 2 stay.
    for (int row = 1; row <= 4; ++row) {
        rules.rule(row).Active = false;
        rules.RulesGrid[1][static_cast<std::size_t>(row)] = "Nej";
    }
}

} // namespace ravik
