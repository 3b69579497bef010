#pragma once

#include <array>
#include <string>

#include "hunt/TargetSet.h"

namespace ravik {

class Host;

/// Columns and rows of the goals table.
constexpr int GoalsGridColumns = 4;
constexpr int GoalsGridRows = 8;
using GoalsGridTexts = std::array<std::array<std::string, GoalsGridRows>, GoalsGridColumns>;

/// The goals table as the window creates it: headers, the seven goal areas with their units,
/// and the factory goals, the decimal ones written with `separator`.
GoalsGridTexts initialGoalsGrid(char separator = ',');

/// The goals table `Stringgrid5` of the page "Mål och Regler": the management goals of the
/// area ("Mål", column 1, the only cells a person edits) beside the current simulated values
/// ("Nuläge", column 2, written by the indicator refresh). Column 0 and row 0 are fixed.
struct GoalsTable
{
    GoalsGridTexts GoalsGrid = initialGoalsGrid();
};

/// Only backspace, Enter, the comma (or `separator`) and the digits reach a goal cell.
/// Keys are Unicode code points; backspace is 8 and Enter 13.
bool Stringgrid5KeyAllowed(char32_t key, char separator);

/// Only the goal cells (column 1, rows 1 to 7) can be selected and edited.
bool Stringgrid5CanSelect(int column, int row);

/// Text typed into a goal cell; other cells take no text.
void Stringgrid5SetEditText(GoalsTable& goals, int column, int row, const std::string& text);

/// What Enter in the goals table did.
enum class GoalsEnterResult
{
    Incomplete, ///< a goal cell is empty: nothing happens
    Read,       ///< the seven goals were read; the indicator refresh should follow
    NotANumber, ///< a goal cell is not a number: a message was shown, nothing changed
};

/// Enter in the goals table: when every goal cell holds text, reads them in row order into
/// the seven goal values of `targets`. A cell that is not a number changes no goal and tells
/// the person which one it is.
GoalsEnterResult Stringgrid5Enter(const GoalsTable& goals, TargetSet& targets, Host& host, char separator);

/// True when the "Nuläge" cell of `row` (1 to 7) is painted red: both cells hold numbers and
/// the current value misses the goal, falling below it (rows 1 to 6) or, for the browsing
/// load of row 7, where less is better, rising above it.
bool goalUnmet(const GoalsTable& goals, int row, char separator);

} // namespace ravik
