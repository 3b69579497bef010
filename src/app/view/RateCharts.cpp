#include "app/view/RateCharts.h"

#include "app/view/YearCharts.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <algorithm>

namespace ravik {

namespace {

void touch(ChartState& c)
{
    ++c.revision;
}

} // namespace

double RoundTenth(double x)
{
    return RoundReal(x * 10) / 10;
}

void ClearAgeCharts(Workspace& ws)
{
    for (ChartId id : {ChartId::Chart1, ChartId::Chart2}) {
        ChartState& c = ws.view.chart(id);
        for (ChartSeries& s : c.series)
            s.points.clear();
        touch(c);
    }
}

void Graph(Workspace& ws, int J)
{
    const ModelState& m = ws.model;
    const auto j = static_cast<std::size_t>(J);
    const double position = J + 1;
    // Series 0 holds the females, series 1 the bulls.
    ChartState& winter = ws.view.chart(ChartId::Chart1);
    winter.series[1].points.push_back({RoundTenth(m.WinterMales[j]), position});
    winter.series[0].points.push_back({RoundTenth(-m.WinterFemales[j]), position});
    ChartState& harvest = ws.view.chart(ChartId::Chart2);
    harvest.series[1].points.push_back({RoundTenth(m.HarvestMalesByAge[j]), position});
    harvest.series[0].points.push_back({RoundTenth(-m.HarvestFemalesByAge[j]), position});
    touch(winter);
    touch(harvest);
    // Once per drawing, with the first adult age: the mean ages and the harvest, and the pie.
    if (J == 1) {
        MeanAgeGraph(ws);
        PieGraph(ws);
    }
}

void DrawAgeCharts(Workspace& ws)
{
    ChartState& winter = ws.view.chart(ChartId::Chart1);
    winter.bottom.min = ws.ageCharts.winterAxisMin;
    winter.bottom.max = ws.ageCharts.winterAxisMax;
    ChartState& harvest = ws.view.chart(ChartId::Chart2);
    harvest.bottom.min = ws.ageCharts.harvestAxisMin;
    harvest.bottom.max = ws.ageCharts.harvestAxisMax;
    ClearAgeCharts(ws);
    for (int J = 0; J <= 19; ++J)
        Graph(ws, J);
}

void PieGraph(Workspace& ws)
{
    const ModelState& m = ws.model;
    const struct
    {
        const char* label;
        double value;
        Rgb colour;
    } parts[] = {
        {"Tätort", static_cast<double>(m.UrbanShare), colours::Grey},
        {"Övrig öppen", static_cast<double>(m.OpenLandShare), colours::Yellow},
        {"Ungskog", m.YoungForestShare, colours::YellowGreen},
        {"Skogsmark", static_cast<double>(m.ForestLandShare), colours::DarkGreen},
    };
    double total = 0;
    for (const auto& p : parts)
        total += std::max(0.0, p.value);
    ChartState& c = ws.view.chart(ChartId::Chart3);
    c.pie.clear();
    for (const auto& p : parts) {
        const double percent = total > 0 ? 100 * std::max(0.0, p.value) / total : 0;
        c.pie.push_back({std::string(p.label) + " " + F4(percent, 0, ws.view.decimalSeparator) + " %", p.value, p.colour});
    }
    touch(c);
}

void Fekgraph(Workspace& ws)
{
    const ModelState& m = ws.model;
    const bool current = ws.controls[ControlId::chk_fekunditet] != 0;
    ChartState& c = ws.view.chart(ChartId::Chart6);
    std::vector<ChartPoint>& points = c.series[0].points;
    points.clear();
    for (int i = 0; i < AgeCount; ++i) {
        const double f = m.Fecundity[static_cast<std::size_t>(i)];
        const double v = current ? f * m.FecundityFactor : f;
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
