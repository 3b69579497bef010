#pragma once

#include "app/state/ChartState.h"

namespace ravik {

class Workspace;
struct MainWindowState;

/// The predator chart "Rovdjursförekomst": wolf territories per year in red against the left
/// axis, the whole bear population in sky blue against the right axis. Called once when the
/// window state is made.
void SetUpPredatorChart(MainWindowState& view);

/// The chart as an initialisation leaves it: ten years from last year on, all 0, both value
/// axes from 0 to 10. The predator arrays keep their lengths; setting them to 0 is Initiate's.
void InitPredatorChart(Workspace& ws);

/// The loaded area's wolves and bears, one point per year with a harvest, from the first year
/// of its statistics on (the area import calls it).
void Rovdjursgraf(Workspace& ws);

/// Copies the chart's points into the predator arrays `Rov.Vargrevir` and `Rov.Bjornpop`, as
/// releasing the mouse on the chart does, without marking the series as edited by the person.
void CopyPredatorChartToRov(Workspace& ws);
/// The predator record's own series, as an opened area file brings them: one point per year
/// from the area's first year on, the year axis to two years past the series, and each value
/// axis up to the series' largest value plus 2 (10 at least).
void ShowPredatorRecord(Workspace& ws);

/// Empties both series (choosing an area starts with a clear chart).
void ClearPredatorChart(Workspace& ws);

/// The ranges of an imported area's chart: the years from `firstYear` to `lastYear`, and the
/// wolf and bear axes up to `wolvesMax` and `bearsMax`. Both series are emptied.
void SetPredatorChartRanges(Workspace& ws, double firstYear, double lastYear, double wolvesMax, double bearsMax);

/// A mouse button pressed on the chart at the year `year`, with `wolves` and `bears` the
/// pointer's height on the left and the right axis: the left button starts drawing the wolves,
/// the right button the bears, and the press sets the point under the pointer. Nothing happens
/// while the chart is disabled.
void PredatorChartMouseDown(Workspace& ws, MouseButton button, double year, double wolves, double bears);

/// The pointer moved while a button is held: the point of the year under the pointer takes the
/// height, rounded to the nearest half and never below 0; an axis too short for it grows to the
/// value + 2. A year outside the chart's points changes nothing.
void PredatorChartMouseMove(Workspace& ws, double year, double wolves, double bears);

/// The button was released: the value axes fit the data again (at least 0 to 10), the chart's
/// points become the predator arrays `Rov.Vargrevir` and `Rov.Bjornpop`, a large change of the
/// first year marks the series as changed for the estimation, and the model runs anew.
void PredatorChartMouseUp(Workspace& ws, MouseButton button);

/// The value of the predator chart's `series` (0 wolves, 1 bears) at `index`, 0 where there is
/// no such point.
double PredatorChartValue(const Workspace& ws, int series, int index);


} // namespace ravik
