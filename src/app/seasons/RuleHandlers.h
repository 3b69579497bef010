#pragma once

namespace ravik {

class Workspace;

// Handlers of page "Mål och Regler": the rules table (HuntRules::RulesGrid), the rule dialog
// "Ange regel" and the goals table (GoalsTable::GoalsGrid).

/// A click on a cell of the rules table (see StringGrid3SelectCell of the rules).
void StringGrid3SelectCell(Workspace& ws, int column, int row);
/// The rule dialog "Ange regel": the two lists, "Spara" and closing it.
void RegelformFromChange(Workspace& ws, int from);
void RegelformToChange(Workspace& ws, int to);
void RegelformSave(Workspace& ws);
void RegelformClose(Workspace& ws);

/// A click on a cell of the goals table: only a goal cell (column 1, rows 1 to 7) becomes the
/// selected one.
void Stringgrid5Click(Workspace& ws, int column, int row);
/// Enter in the goals table: reads the seven goals and refreshes the indicators, which
/// rewrites the "Nuläge" column.
void Stringgrid5KeyEnter(Workspace& ws);

} // namespace ravik
