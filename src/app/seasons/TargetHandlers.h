#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hunt/HistoricalYear.h"

namespace ravik {

class Workspace;

// Handlers of the harvest targets on page "Jaga". The texts they write are the targets grid
// (TargetSet::TargetsGrid) and the labels LSpinn_Avskjutning, LSpinn_Kalvandel and
// LSpinn_Tjurandel; the enabled states are those of SpinButton2 and trk_korisk in the window's
// view state.

enum class SpinDirection { Up, Down };

/// The message of a grid edit whose target cells are not all whole numbers.
inline constexpr const char* TargetsCellsMessage = "Fyll i jakt på tjur, ko och kalv eller lämna alla tre tomma!";

/// The column of the targets grid that holds the coming season's target: min(SeasonIndex + 1, 7).
int TargetsEditColumn(const Workspace& ws);

/// `Adjusttarget`: splits QuotaPerKha by the calf and bull shares into the edit column (the
/// split unrounded in the target set, whole animals in the grid) and shows it in "Tilldelning".
/// Also sets the harvest per 1000 ha and the harvest total the indicators show.
void Adjusttarget(Workspace& ws);

/// `Nyamal`: re-splits the total of the edit column by the current calf and bull shares and
/// updates the share labels. A column whose cells are not whole numbers is left as it is, with
/// the grid warning.
void Nyamal(Workspace& ws);

/// The spin button under "Tilldelning": 0.1 more or fewer animals per 1000 ha (never below 0).
void SpinButton1Click(Workspace& ws, SpinDirection direction);
/// The spin button under "Andel tjur": once hunting has begun, the bull share of the target by
/// 0.01 (never below 0); before the first season it moves the strategy bar Trk_tjurandel
/// instead (up lowers the wanted bull share by one per cent).
void SpinButton2Click(Workspace& ws, SpinDirection direction);
/// The spin button under "Andel kalv ": once hunting has begun, the calf share of the target by
/// one per cent within 0 to 99; before the first season it moves Trk_Kalvskytte instead.
void SpinButton3Click(Workspace& ws, SpinDirection direction);

/// Only the digits, backspace (8) and Enter (13) reach a cell of the targets grid.
bool StringGrid2KeyAllowed(char32_t key);
/// A cell can be selected when its column is not one of the two fixed ones and its row is
/// above 0, or it is in the edit column with a row below 4.
bool StringGrid2SelectCell(const Workspace& ws, int column, int row);
/// Only the targets of the coming season (rows 1 to 3 of the edit column) can be typed into,
/// and only while hunting.
bool StringGrid2CellEditable(const Workspace& ws, int column, int row);
/// A click on a cell of the targets grid while the grid is enabled: the cell becomes the
/// selected one when it may be selected; otherwise the selection stays where it was.
void StringGrid2Click(Workspace& ws, int column, int row);
/// Text typed into a cell of the targets grid. While hunting, a non-empty text in a target cell
/// makes the column's three targets the season's target: the quota, the bull share and the
/// calf share follow, and the column's total and density are rewritten. When one of the three
/// is not a whole number the warning is shown and only the typed text changes.
void StringGrid2SetEditText(Workspace& ws, int column, int row, const std::string& text);

/// "Kvotering" was ticked or cleared: with sex quotas the bull-share spin button is enabled,
/// the cow-sparing control disabled and the bull share shown; without them the reverse, "---".
void chk_kvoteringClick(Workspace& ws);

/// `Runstats`: the real harvest of the year record AreaYears[yearIndex] becomes the target of its
/// season column, with that year's traffic kills, predators and young forest. Nothing happens
/// when the area has no such year with a harvest, or the year lies before the start year.
void Runstats(Workspace& ws, std::uint32_t yearIndex, std::span<const HistoricalYear> AreaYears);

} // namespace ravik
