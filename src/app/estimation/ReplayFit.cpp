/*
 * Computes the fit of a finished replay to the area's statistics and draws the results on Chart5.
 * FitAfterSeason is the entry point. It acts only when "chk_stats" is on and the season just run
 * is record YearsWithHarvest. It runs ComputeFit only when the density menu item is checked, then
 * ComputeDensitySpread, then EndOfEstimationReplay. Both compute steps write into the area's
 * records or the calibration state and bump the chart's revision so that the view redraws it.
 */
#include "app/estimation/ReplayFit.h"

#include "app/model/SoundPopulation.h"
#include "app/state/Workspace.h"
#include "hunt/HuntRules.h"

#include <algorithm>

namespace ravik {

namespace {

// Finds a series by its exact title, or returns null when Chart5 has none; callers then skip the
// drawing.
ChartSeries* seriesTitled(Workspace& ws, const char* title)
{
    for (ChartSeries& s : ws.view.chart(ChartId::Chart5).series)
        if (s.title == title)
            return &s;
    return nullptr;
}

// A negative or out-of-range index gives null, which observations() reads as 0.
const TStatistics* record(const Workspace& ws, std::int64_t index)
{
    const std::vector<TStatistics>& Y = ws.area.AreaYears;
    return index >= 0 && index < static_cast<std::int64_t>(Y.size()) ? &Y[static_cast<std::size_t>(index)] : nullptr;
}

double observations(const Workspace& ws, std::int64_t index)
{
    const TStatistics* y = record(ws, index);
    return y ? y->obs : 0;
}

} // namespace

void ComputeFit(Workspace& ws)
{
    CalibrationState& c = ws.calibration;
    AreaAverages& start = ws.area.StartAverages;
    const std::int64_t b = ws.area.StartYearIndex;
    // A negative SeasonIndex gives no years.
    const auto n = static_cast<std::size_t>(std::max(0, ws.hunt.SeasonIndex));

    double Ss = 0, So = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Years past the end of the simulated series add 0 to the sum.
        Ss += i < c.series.S.size() ? c.series.S[i] : 0;
        So += observations(ws, b + static_cast<std::int64_t>(i));
    }
    c.FitSimulatedSum = Ss;
    // With Ss = 120 and So = 40 the scale is 3; without observations the previous ObsScale stays.
    if (So > 0)
        start.ObsScale = Ss / So;

    std::vector<double> O(n);
    const TStatistics* first = record(ws, b);
    // Without a start record the points are placed from x = 0.
    const double firstYear = first ? first->year : 0;
    ChartSeries* algObs = seriesTitled(ws, "ÄlgObs");
    if (algObs)
        algObs->points.clear();
    for (std::size_t j = 0; j < n; ++j) {
        const double seen = observations(ws, b + static_cast<std::int64_t>(j));
        O[j] = start.ObsScale * seen;
        // A year without a survey is a gap in the line, not a year in which nothing was seen.
        const double x = firstYear + static_cast<double>(j);
        if (algObs)
            algObs->points.push_back(seen > 0 ? ChartPoint(x, O[j]) : ChartPoint::Gap(x));
    }

    c.fit = ComputeFitResults(c.series, O, n);
    if (algObs)
        algObs->active = true;
    ++ws.view.chart(ChartId::Chart5).revision;
    c.Modelfit = c.fit.Modelfit;
    c.LSqrrootVisible = false;
    // The estimation shares only the calibration it ends with (finishEstimation), not each
    // better step: one estimate is one upload, well within the server's limit.
}

void ComputeDensitySpread(Workspace& ws)
{
    std::vector<TStatistics>& Y = ws.area.AreaYears;
    const int W = ws.area.AreaHeader.YearsWithHarvest;
    std::vector<double> obs(Y.size()), dens(Y.size());
    for (std::size_t i = 0; i < Y.size(); ++i) {
        obs[i] = Y[i].obs;
        dens[i] = Y[i].Ravikdens;
    }
    const DensitySpreads spreads = ComputeDensitySpreads(obs, dens, W);
    // Stddens is written for records 1 to W that exist; record 0 keeps its value.
    for (int i = 1; i <= W && static_cast<std::size_t>(i) < Y.size(); ++i)
        Y[static_cast<std::size_t>(i)].Stddens = spreads.Stddens[static_cast<std::size_t>(i)];
    // !(x > 0) also stops on NaN, not just on zero or a negative sum.
    if (!(spreads.densitySum > 0))
        return;
    ChartSeries* estimates = seriesTitled(ws, "Ravik");
    const std::int64_t b = ws.area.StartYearIndex;
    const TStatistics* first = record(ws, b);
    if (!estimates || !first)
        return;
    // Only the start years that have an estimate (those of a start-year sweep) get a point.
    for (int j = 0; j < ws.hunt.SeasonIndex; ++j)
        if (const TStatistics* y = record(ws, b + j); y && y->Ravikdens > 0)
            estimates->points.push_back({static_cast<double>(first->year + j), y->Ravikdens});
    ++ws.view.chart(ChartId::Chart5).revision;
}

void FitAfterSeason(Workspace& ws)
{
    // Returns unless the statistics box is ticked and the replay has just run the last year with
    // harvest.
    if (ws.controls[ControlId::chk_stats] == 0
        || seasonRecordIndex(ws.area.StartYearIndex, ws.hunt.SeasonIndex) != ws.area.AreaHeader.YearsWithHarvest)
        return;
    // The fit is computed only for this view, but the spread and the replay's end always follow.
    if (ws.view.menuItem(MenuId::mnu_tathet).checked)
        ComputeFit(ws);
    ComputeDensitySpread(ws);
    EndOfEstimationReplay(ws);
}

} // namespace ravik
