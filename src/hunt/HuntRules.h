#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ravik {

class Host;

/// One hunting rule: the hunters refrain from shooting an animal class in an interval of
/// hunting weeks (or, for bulls, of antler points). Four bytes in the method's records.
struct TRule
{
    bool Active = false;      // switched on ("Aktiv" = "Ja")
    bool IntervalSet = false; // an interval has been saved at least once
    std::uint8_t Low = 0;     // first week, or fewest antler points, of the interval (1..20)
    std::uint8_t High = 0;    // last week, or most antler points (1..21), never below Low
};

/// Columns and rows of the rules table.
constexpr int RulesGridColumns = 3;
constexpr int RulesGridRows = 5;
using RulesGridTexts = std::array<std::array<std::string, RulesGridRows>, RulesGridColumns>;

/// The rules table as the window creates it: headers, row titles and every rule off ("Nej").
RulesGridTexts initialRulesGrid();

/// The modal dialog "Ange regel" while it is open: the rule (table row 1 to 4) and the two
/// list selections, as values ("Från och med" 1 to 20, "Till och med" 1 to 21).
struct RuleDialogState
{
    bool Open = false;
    int Rule = 0;
    int From = 1;
    int To = 1;
};

// Fixed texts of the dialog.
inline constexpr const char* RuleDialogCaption = "Ange regel";
inline constexpr const char* RuleDialogPrompt = "Ange inom vilket intervall regeln ska gälla.";
inline constexpr const char* RuleDialogFromLabel = "Från och med";
inline constexpr const char* RuleDialogToLabel = "Till och med";
inline constexpr const char* RuleDialogSaveButton = "Spara";
inline constexpr int RuleDialogFromMax = 20;
inline constexpr int RuleDialogToMax = 21;

/// The four rule records of the page "Mål och Regler", the rules table `StringGrid3` that
/// shows and switches them, and the rule dialog. The records live for the whole session and
/// are not stored in files.
struct HuntRules
{
    TRule SingleCalfRule; // row 1: single calves, by hunting week
    TRule TwinCalfRule;   // row 2: one calf of twins, by hunting week
    TRule CowRule;        // row 3: cows and adult heifers, by hunting week
    TRule AntlerRule;     // row 4: bulls, by antler points

    /// Texts of the rules table, [column][row].
    RulesGridTexts RulesGrid = initialRulesGrid();
    RuleDialogState Dialog;

    /// The rule of table row 1 to 4.
    TRule& rule(int row);
    const TRule& rule(int row) const;
};

/// The index of the area's year record that belongs to season `SeasonIndex`:
/// StartYearIndex + SeasonIndex - 1, with StartYearIndex - 1 taken as an unsigned 32-bit
/// number, so that a start index of 0 points past every record.
std::int64_t seasonRecordIndex(std::int32_t StartYearIndex, std::int32_t SeasonIndex);

/// Whether the week rules are consulted in a season: in every season beyond the area's
/// history, and in historical seasons too once seasons are stepped by hand.
bool weekRulesApply(std::int64_t recordIndex, std::int32_t YearsWithHarvest, bool ManualSeasons);

/// The week test of the hunt for rule type 2 (single calves), 3 (twins) or 4 (cows): true
/// when that rule is on, has an interval, and `week` lies in it. Any other type forbids nothing.
bool weekRuleForbids(const HuntRules& rules, int week, int type);

/// `Ruleactive`: the week test, consulted only where weekRulesApply holds.
bool Ruleactive(const HuntRules& rules, std::int64_t recordIndex, std::int32_t YearsWithHarvest,
                bool ManualSeasons, int week, int type);

/// True when the antler rule is on and has its interval of points.
bool antlerRuleSet(const HuntRules& rules);
/// True when a bull with `points` antler points is protected by the antler rule.
bool antlerProtected(const HuntRules& rules, int points);

/// The rules cannot be changed while "Historiska data" is ticked and more than one historical
/// season is still to come.
bool rulesLocked(bool historicalData, std::int32_t SeasonIndex, std::int32_t YearsWithHarvest);

/// A click on cell (column, row) of the rules table. When `locked`, the reason is shown and
/// nothing changes. Column 1 switches the row's rule on or off; column 2 of a rule that is on
/// opens the rule dialog with its saved interval.
void StringGrid3SelectCell(HuntRules& rules, Host& host, int column, int row, bool locked);

/// The person picks a value in "Från och med" (1 to 20).
void RuleDialogFromChange(HuntRules& rules, int from);
/// The person picks a value in "Till och med" (1 to 21); a value before "Från och med" is
/// set back to it with the message "TILL-datum kan inte vara före FRÅN-datum!".
void RuleDialogToChange(HuntRules& rules, Host& host, int to);
/// "Spara": saves the interval into the rule and its table text and closes the dialog, or,
/// when "Till och med" lies before "Från och med", corrects it as above and stays open.
/// Returns true when the interval was saved.
bool RuleDialogSave(HuntRules& rules, Host& host);
/// The dialog is closed without saving: nothing changes.
void RuleDialogClose(HuntRules& rules);

/// Part of the hunt reset with an area's history: every rule is switched off ("Nej"); the
/// intervals and the interval texts stay.
void SwitchOffRules(HuntRules& rules);

} // namespace ravik
