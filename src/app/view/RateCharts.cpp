/*
 * Three chart builders for the model pages. Each clears its chart's series and refills them with
 * one point per age from 0 below `AgeCount`, reading only the model state, plus one control for
 * fecundity. Each then calls `touch` on the chart. The points are rebuilt from scratch on every
 * call, so the calls can come in any order.
 */
#include "app/view/RateCharts.h"

#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <algorithm>

namespace ravik {

void Fekgraph(Workspace& ws)
{
    const ModelState& m = ws.model;
    const bool current = ws.controls[ControlId::chk_fekunditet] != 0;
    ChartState& c = ws.view.chart(ChartId::Chart6);
    std::vector<ChartPoint>& points = c.series[0].points;
    points.clear();
    for (int i = 0; i < AgeCount; ++i) {
        const double f = m.Fecundity[static_cast<std::size_t>(i)];
        // The fecundity factor is applied only while the "current fecundity" box is ticked.
        const double v = current ? f * m.FecundityFactor : f;
        // Values not above 0, including negative ones, are drawn as 0.
        points.push_back({static_cast<double>(i), v > 0 ? v : 0.0});
    }
    touch(c);
}

void Slaktgraf(Workspace& ws)
{
    const ModelState& m = ws.model;
    ChartState& c = ws.view.chart(ChartId::Chart4);
    std::vector<ChartPoint>& females = c.series[0].points;
    std::vector<ChartPoint>& males = c.series[1].points;
    females.clear();
    males.clear();
    // Age 0 keeps the table weight, and older ages are scaled by the weight factor of their sex.
    females.push_back({0, m.SlaughterWeightFemales[0]});
    males.push_back({0, m.SlaughterWeightMales[0]});
    for (int i = 1; i < AgeCount; ++i) {
        const auto a = static_cast<std::size_t>(i);
        females.push_back({static_cast<double>(i), m.SlaughterWeightFemales[a] * m.WeightFactorCow});
        males.push_back({static_cast<double>(i), m.SlaughterWeightMales[a] * m.WeightFactorBull});
    }
    touch(c);
}

void Dodlighetgraf(Workspace& ws)
{
    const ModelState& m = ws.model;
    ChartState& c = ws.view.chart(ChartId::Chart7);
    std::vector<ChartPoint>& females = c.series[0].points;
    std::vector<ChartPoint>& males = c.series[1].points;
    females.clear();
    males.clear();
    // Both series start with the calves' combined summer and winter mortality. For example, 0.10 +
    // 0.05 gives 15 %.
    const double calves = 100 * (m.CalfSummerMortality + m.CalfWinterMortality);
    females.push_back({0, calves});
    males.push_back({0, calves});
    for (int i = 1; i < AgeCount; ++i) {
        const auto a = static_cast<std::size_t>(i);
        females.push_back({static_cast<double>(i), 100 * m.MortalityByAgeFemales[a]});
        males.push_back({static_cast<double>(i), 100 * m.MortalityByAgeMales[a]});
    }
    touch(c);
}

} // namespace ravik
