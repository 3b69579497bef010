#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "app/state/ChartState.h"

namespace ravik {

class Workspace;
struct MainWindowState;

/// The series, colours, axes and legends of the year charts: the population chart (upper
/// right), the reproduction and bull-share chart and the mean-age and harvest chart (upper
/// left, views of "Visa"). Called once when the window state is made.
void SetUpYearCharts(MainWindowState& view);

/// Adds the points of season `n` to the year charts (the population chart and the
/// reproduction and bull-share chart) and rescales their axes; while hunting, the predator
/// series grow by one year. A season's point replaces one drawn before for the same year, so
/// redrawing the current season (F9, a view of "Visa") adds nothing twice. Ends by rebuilding
/// the land-use pie.
void PopGraph(Workspace& ws, int n);

/// The calendar year at which the year charts draw season `n` (0: the year before hunting):
/// in a replay of an area's history the first season is the start year itself, otherwise the
/// seasons count from last year.
int SeasonYear(const Workspace& ws, int n);

/// Takes the points of the seasons after season `n` off the year charts (the population chart's
/// season series and the reproduction chart), as when the seasons after it are undone.
void DropSeasonsAfter(Workspace& ws, int n);

/// Empties the year charts and gives them the axes of a new series of seasons. A failure is
/// reported as "Fel när diagrammet skulle rensas.".
void Cleargraph(Workspace& ws);

/// The mean ages and the harvest of the latest year as bars (the chart of the views
/// "Medelålder" and "Avskjutning").
void MeanAgeGraph(Workspace& ws);

/// The views of the menu "Visa". The first group chooses what the upper left shows: the age
/// pyramids ("Demografi"), mean ages or harvest (both on the bar chart), or reproduction and
/// bull share. The second group chooses the series of the population chart; its left axis
/// follows at once.
void ApplyFirstGroupView(Workspace& ws);
void ApplySecondGroupView(Workspace& ws);

/// A click on a box of the legend of the reproduction and bull-share chart: shows or hides
/// that series.
void YearChartLegendClick(Workspace& ws, int series, bool shown);

/// Wires the year charts into the window: the handlers of the menu "Visa" and the redraw of
/// the current season (F9).
void InstallYearCharts(Workspace& ws);



/// Draws `band` on the population chart (replacing one drawn before), or removes it; the left
/// axis of the density view grows to hold it.
void DrawDensityBand(Workspace& ws, const std::optional<DensityBand>& band);

/// Draws the surveys of the table "Inventeringar" on the population chart (replacing those drawn
/// before): each a marker "Inventering" at its year with its 95 % interval; the left axis of the
/// density view grows to hold them.
void DrawSurveyMarkers(Workspace& ws);

/// Where the likelihood band stands on the population chart, when it is drawn and shown: its
/// year and its top density.
std::optional<std::pair<double, double>> ShownDensityBand(const Workspace& ws);

/// The message shown when the year charts cannot be cleared.
inline constexpr const char* CleargraphFailureMessage = "Fel när diagrammet skulle rensas.";

} // namespace ravik
