/*
 * Fills the two age pyramids from the model's per-age arrays of winter population and harvest.
 * ClearAgeCharts empties every series, Graph appends one age to both charts, and DrawAgeCharts
 * sets the axes and runs the whole sequence for ages 0 to 19. The mean-age bars and the land-use
 * pie ride along with age 1.
 */
#include "app/view/AgeCharts.h"

#include "app/state/Workspace.h"
#include "app/view/LandUsePie.h"
#include "app/view/YearCharts.h"
#include "core/Rounding.h"

namespace ravik {

double RoundTenth(double x)
{
    // Scales to tenths, rounds to a whole number and scales back, so rounding happens on the
    // tenth.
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
    // Age 0 is drawn at position 1, so the twenty ages fill positions 1 to 20.
    const double position = J + 1;
    // Series 0 holds the females, series 1 the bulls.
    ChartState& winter = ws.view.chart(ChartId::Chart1);
    winter.series[1].points.push_back({RoundTenth(m.WinterMales[j]), position});
    // Females are negated so their bars extend to the left of the axis, opposite the bulls.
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
    // The axis ranges come from the run's stored ranges, not from the points, so all ages share
    // one scale.
    winter.bottom.min = ws.ageCharts.winterAxisMin;
    winter.bottom.max = ws.ageCharts.winterAxisMax;
    ChartState& harvest = ws.view.chart(ChartId::Chart2);
    harvest.bottom.min = ws.ageCharts.harvestAxisMin;
    harvest.bottom.max = ws.ageCharts.harvestAxisMax;
    // Cleared before drawing: Graph only appends, so without this each drawing would add twenty
    // more points per series.
    ClearAgeCharts(ws);
    for (int J = 0; J <= 19; ++J)
        Graph(ws, J);
}

} // namespace ravik
