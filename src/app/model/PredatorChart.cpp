/*
 * Keeps the predator chart (Chart10): wolf territories on the left axis and bears on the right,
 * one point per year. The chart is set up once, reset to ten zero years, or filled from the area's
 * statistics or its predator record. Mouse editing runs down, move, up. The press sets a
 * per-button flag in `ws.predatorEditing`. Moves write rounded heights at the year index counted
 * from `firstYear`. The release refits the axes, copies the points into `model.Rov` and starts a
 * new model run through `trk_ungskogChange`.
 */
#include "app/model/PredatorChart.h"

#include "app/model/ParameterControls.h"
#include "app/state/Workspace.h"
#include "app/view/Labels.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// Indices into `c.series`, matching the order `SetUpPredatorChart` stores them in.
constexpr std::size_t Wolves = 0;
constexpr std::size_t Bears = 1;
// A refitted value axis never ends below 10.
constexpr double MinimumAxisMax = 10;

ChartState& predatorChart(Workspace& ws)
{
    return ws.view.chart(ChartId::Chart10);
}

// Labelled ticks that stay readable as the axis grows.
double valueTick(double max)
{
    // Example: max 45 gives ticks of 10; max 100 gives ceil(100/60)·10 = 20.
    if (max <= 12)
        return 2;
    if (max <= 30)
        return 5;
    if (max <= 60)
        return 10;
    return std::ceil(max / 60) * 10;
}

void setValueAxisMax(ChartAxis& a, double max)
{
    a.max = max;
    a.tickInterval = valueTick(max);
}

double largestValue(const ChartSeries& s)
{
    // Starts at 0, so an empty or all-negative series yields 0.
    double largest = 0;
    for (const ChartPoint& p : s.points)
        largest = std::max(largest, p.y);
    return largest;
}

// The year of the chart's first point: the first year of the area's statistics when an area is
// loaded, otherwise where the year axis starts.
double firstYear(const Workspace& ws)
{
    const std::vector<TStatistics>& years = ws.area.AreaYears;
    // Takes index 1 as the first year, and only when it is present and positive.
    if (ws.model.AreaLoaded && years.size() > 1 && years[1].year > 0)
        return years[1].year;
    return ws.view.chart(ChartId::Chart10).bottom.min;
}

void editPoint(ChartState& c, std::size_t series, std::int64_t index, double height)
{
    std::vector<ChartPoint>& points = c.series[series].points;
    // A pointer left of the first point gives a negative index, and one past the last point an
    // index too large; both are ignored.
    if (index < 0 || index >= static_cast<std::int64_t>(points.size()))
        return;
    // Halves of territories and bears can be drawn; fewer than none cannot.
    const double value = std::max(0.0, RoundReal(2 * height) / 2);
    // Example: a height of 3.3 doubles to 6.6, rounds to 7 and halves to 3.5; −0.4 becomes 0.
    points[static_cast<std::size_t>(index)].y = value;
    ChartAxis& axis = series == Wolves ? c.left : c.right;
    // The axis only grows while drawing, e.g. 11.5 on a 0–10 axis makes it 13.5 with ticks of 5;
    // shrinking waits for the release.
    if (value > axis.max)
        setValueAxisMax(axis, value + 2);
}

// Whether the first year moved by more than its old value (by more than 1 below 1): the
// estimation then starts anew.
bool firstYearChanged(double newValue, double oldValue)
{
    // Example: old 4, new 9 gives 5/4 = 1.25, a change; old 0, new 0.5 gives 0.5/1, no change.
    return std::abs(newValue - oldValue) / std::max(oldValue, 1.0) > 1;
}

} // namespace

void SetUpPredatorChart(MainWindowState& v)
{
    ChartState& c = v.chart(ChartId::Chart10);
    c.title = {"Rovdjursförekomst", "Använd vänster och höger musknapp"};
    c.titleVisible = true;
    c.bottom = {"År", 0, 10, 1, 0, 0};
    c.left = {"Antal vargrevir", 0, MinimumAxisMax, 2, 0, 0};
    c.right = {"Antal björnar", 0, MinimumAxisMax, 2, 0, 0};
    ChartSeries wolves;
    wolves.title = "Varg";
    wolves.colour = colours::Red;
    wolves.kind = SeriesKind::Line;
    wolves.markers = true;
    wolves.lineWidth = 2;
    // Copied before the wolf width is raised, so the bears keep width 2 and the same markers.
    ChartSeries bears = wolves;
    bears.title = "Björn";
    bears.colour = colours::SkyBlue;
    bears.rightAxis = true;
    // The bears are drawn over the wolves; where both lie on the same height (both zero, say)
    // the wider wolf line and its larger squares still show around the bears'.
    wolves.lineWidth = 5;
    c.series = {wolves, bears};
    c.legendColumns = 2;
}

void InitPredatorChart(Workspace& ws)
{
    ChartState& c = predatorChart(ws);
    // Ten points from last year to eight years ahead, with the year axis ending one past them.
    const int first = ws.CurrentYear - 1;
    for (ChartSeries& s : c.series) {
        s.points.clear();
        for (int i = 0; i < 10; ++i)
            s.points.push_back({static_cast<double>(first + i), 0});
    }
    c.bottom.min = first;
    c.bottom.max = first + 10;
    c.bottom.tickAnchor = first;
    setValueAxisMax(c.left, MinimumAxisMax);
    setValueAxisMax(c.right, MinimumAxisMax);
    // Clears both drawing flags, so a drag in progress does not go on into the fresh chart.
    ws.predatorEditing = {};
    touch(c);
}

void Rovdjursgraf(Workspace& ws)
{
    ChartState& c = predatorChart(ws);
    for (ChartSeries& s : c.series)
        s.points.clear();
    const std::vector<TStatistics>& years = ws.area.AreaYears;
    const int count = ws.area.AreaHeader.YearsWithHarvest;
    if (years.size() > 1) {
        const int first = years[1].year;
        // Bounded by the stored years too, so a header count larger than the statistics cannot
        // read past them.
        for (int i = 0; i < count && static_cast<std::size_t>(i) + 1 < years.size(); ++i) {
            const TStatistics& y = years[static_cast<std::size_t>(i) + 1];
            c.series[Wolves].points.push_back({static_cast<double>(first + i), y.varg});
            c.series[Bears].points.push_back({static_cast<double>(first + i), y.bjorn});
        }
    }
    touch(c);
}

void CopyPredatorChartToRov(Workspace& ws)
{
    const ChartState& c = predatorChart(ws);
    if (c.series.size() < 2)
        return;
    const std::vector<ChartPoint>& wolfPoints = c.series[Wolves].points;
    const std::vector<ChartPoint>& bearPoints = c.series[Bears].points;
    TRov& rov = ws.model.Rov;
    const std::size_t n = wolfPoints.size();
    // Both arrays take the chart's length; years the bear series lacks become 0.
    rov.Vargrevir.assign(n, 0.0);
    rov.Bjornpop.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        rov.Vargrevir[i] = wolfPoints[i].y;
        rov.Bjornpop[i] = i < bearPoints.size() ? bearPoints[i].y : 0.0;
    }
}

void ShowPredatorRecord(Workspace& ws)
{
    const TRov& rov = ws.model.Rov;
    const std::vector<TStatistics>& years = ws.area.AreaYears;
    // Without statistics the years start at 0.
    const double first = years.size() > 1 ? years[1].year : 0;
    const std::size_t n = rov.Vargrevir.size();
    const auto axisMax = [](const std::vector<double>& series) {
        double largest = 0;
        for (double v : series)
            largest = std::max(largest, v);
        // Example: a largest value of 12.4 gives 14; a largest value of 3 gives the minimum 10.
        return std::max(MinimumAxisMax, RoundReal(largest + 2));
    };
    // This also empties both series, so the points below are not appended to old ones. For 10
    // values from 2000 the year axis runs 2000–2012.
    SetPredatorChartRanges(ws, first, first + static_cast<double>(n) + 2, axisMax(rov.Vargrevir), axisMax(rov.Bjornpop));
    ChartState& c = predatorChart(ws);
    for (std::size_t i = 0; i < n; ++i) {
        const double year = first + static_cast<double>(i);
        c.series[Wolves].points.push_back({year, rov.Vargrevir[i]});
        c.series[Bears].points.push_back({year, i < rov.Bjornpop.size() ? rov.Bjornpop[i] : 0.0});
    }
    touch(c);
}

void ClearPredatorChart(Workspace& ws)
{
    ChartState& c = predatorChart(ws);
    for (ChartSeries& s : c.series)
        s.points.clear();
    touch(c);
}

void SetPredatorChartRanges(Workspace& ws, double firstYear, double lastYear, double wolvesMax, double bearsMax)
{
    ChartState& c = predatorChart(ws);
    c.bottom.min = firstYear;
    c.bottom.max = lastYear;
    c.bottom.tickAnchor = firstYear;
    setValueAxisMax(c.left, wolvesMax);
    setValueAxisMax(c.right, bearsMax);
    ClearPredatorChart(ws);
}

void PredatorChartMouseDown(Workspace& ws, MouseButton button, double year, double wolves, double bears)
{
    // No flag is set, so later moves and the release do nothing either.
    if (!predatorChart(ws).enabled)
        return;
    PredatorEditState& e = ws.predatorEditing;
    (button == MouseButton::Left ? e.wolves : e.bears) = true;
    // A click without a move sets the point under the pointer too.
    PredatorChartMouseMove(ws, year, wolves, bears);
}

void PredatorChartMouseMove(Workspace& ws, double year, double wolves, double bears)
{
    const PredatorEditState& e = ws.predatorEditing;
    if (!e.wolves && !e.bears)
        return;
    ChartState& c = predatorChart(ws);
    if (c.series.size() < 2)
        return;
    // Example: with a first year of 2010, a pointer at 2012.4 edits index 2.
    const auto index = static_cast<std::int64_t>(Round(year - firstYear(ws)));
    if (e.wolves)
        editPoint(c, Wolves, index, wolves);
    if (e.bears)
        editPoint(c, Bears, index, bears);
    touch(c);
}

void PredatorChartMouseUp(Workspace& ws, MouseButton button)
{
    PredatorEditState& e = ws.predatorEditing;
    // Only the flag of the released button ends; the other button may still be drawing.
    bool& editing = button == MouseButton::Left ? e.wolves : e.bears;
    if (!editing)
        return;
    editing = false;

    ChartState& c = predatorChart(ws);
    if (c.series.size() < 2)
        return;
    const std::vector<ChartPoint>& wolfPoints = c.series[Wolves].points;
    const std::vector<ChartPoint>& bearPoints = c.series[Bears].points;
    setValueAxisMax(c.left, std::max(MinimumAxisMax, RoundReal(largestValue(c.series[Wolves]) + 2)));
    setValueAxisMax(c.right, std::max(MinimumAxisMax, RoundReal(largestValue(c.series[Bears]) + 2)));

    TRov& rov = ws.model.Rov;
    const std::size_t n = wolfPoints.size();
    // Resizing keeps the earlier values, so the first-year check below still compares against the
    // values from before this edit. It must therefore run before the copy loop overwrites them.
    rov.Vargrevir.resize(n, 0.0);
    rov.Bjornpop.resize(n, 0.0);
    if (n > 0) {
        if (firstYearChanged(wolfPoints[0].y, rov.Vargrevir[0]))
            rov.Changed = true;
        if (!bearPoints.empty() && firstYearChanged(bearPoints[0].y, rov.Bjornpop[0]))
            rov.Changed = true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        rov.Vargrevir[i] = wolfPoints[i].y;
        rov.Bjornpop[i] = i < bearPoints.size() ? bearPoints[i].y : 0.0;
    }
    touch(c);

    // `trk_ungskogChange` starts the new run, but it does nothing while a hunt is in progress or
    // the model initialises.
    ws.model.ParametersChanged = true;
    trk_ungskogChange(ws);
    Labels(ws);
}

double PredatorChartValue(const Workspace& ws, int series, int index)
{
    const ChartState& c = ws.view.chart(ChartId::Chart10);
    // A negative or unknown series, or a negative index, reads as 0.
    if (series < 0 || static_cast<std::size_t>(series) >= c.series.size() || index < 0)
        return 0;
    const std::vector<ChartPoint>& points = c.series[static_cast<std::size_t>(series)].points;
    return static_cast<std::size_t>(index) < points.size() ? points[static_cast<std::size_t>(index)].y : 0;
}

} // namespace ravik
