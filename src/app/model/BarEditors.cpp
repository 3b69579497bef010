#include "app/model/BarEditors.h"

#include "app/model/ParameterControls.h"
#include "app/state/Workspace.h"
#include "app/view/RateCharts.h"

#include <algorithm>

namespace ravik {

namespace {

// A new run from the current population, as every parameter change ends in one. (The method
// enabled the run timer only in the first hunting season, where the hunt suspends it, so an
// edit made while the model runs on its own would show only after some other change.)
void startRun(Workspace& ws)
{
    ws.model.TickCount = 0;
    if (ws.hunt.SeasonIndex <= 1)
        ws.timers.setEnabled(ws.runTimer, true);
}

} // namespace

void FecundityBarClick(Workspace& ws, int age, MouseButton button)
{
    if (!ws.view.chart(ChartId::Chart6).enabled || age < 0 || age >= AgeCount)
        return;
    double& f = ws.model.Fecundity[static_cast<std::size_t>(age)];
    f = std::min(3.0, std::max(0.0, f + (button == MouseButton::Left ? 0.1 : -0.1)));
    Fekgraph(ws);
    StoreModelTables(ws);
    ws.model.ParametersChanged = true;
    startRun(ws);
}

void WeightBarClick(Workspace& ws, int series, int age, MouseButton button)
{
    if (!ws.view.chart(ChartId::Chart4).enabled || age < 0 || age >= AgeCount || series < 0 || series > 1)
        return;
    ModelState& m = ws.model;
    double& w = (series == 0 ? m.SlaughterWeightFemales : m.SlaughterWeightMales)[static_cast<std::size_t>(age)];
    w = std::clamp(w + (button == MouseButton::Left ? 1.0 : -1.0), 0.0, 300.0);
    Slaktgraf(ws);
    StoreModelTables(ws);
    startRun(ws);
}

void chk_fekunditetClick(Workspace& ws)
{
    Fekgraph(ws);
}

} // namespace ravik
