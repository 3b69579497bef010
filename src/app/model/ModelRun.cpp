#include "app/model/Initiate.h"
#include "app/model/ModelRun.h"
#include "app/model/ParameterControls.h"
#include "app/model/SoundPopulation.h"
#include "app/state/Workspace.h"
#include "app/view/AgeCharts.h"
#include "app/view/Labels.h"
#include "app/view/RateCharts.h"
#include "model/Eulerunit.h"
#include "model/Processpop.h"

#include <algorithm>

namespace ravik {

namespace {

const char* const StepFailureMessage = "Något blev fel. Försöker återställa till \"fabriksinställningar\".";
const char* const RunFailureMessage = "Älgstammen dog ut. Återställer";

// After a tick whose density has settled: the axes of the two age charts, then the charts
// are drawn from the population.
void redrawAgeCharts(Workspace& ws)
{
    const ModelState& m = ws.model;
    const double e = std::max({m.HarvestFemalesByAge[0], m.HarvestMalesByAge[0], m.HarvestFemalesByAge[1],
                               m.HarvestMalesByAge[1]});
    ws.ageCharts.harvestAxisMax = std::max(5.0, e + 5);
    ws.ageCharts.harvestAxisMin = std::min(-5.0, -(e + 5));
    ws.ageCharts.winterAxisMax = std::max(5.0, 0.6 * m.WinterCalves);
    ws.ageCharts.winterAxisMin = std::min(-5.0, -0.6 * m.WinterCalves);
    ws.ageCharts.drawn = true;
    DrawAgeCharts(ws);
    Fekgraph(ws);
    Slaktgraf(ws);
    Dodlighetgraf(ws);
    Labels(ws);
}

} // namespace

bool ProcesspopGuarded(Workspace& ws)
{
    const FoodHistoryReset reset{ws.model.AreaLoaded && ws.hunt.SeasonIndex == 0 && !ws.timers.enabled(ws.runTimer)};
    if (Processpop(ws.model, reset))
        return true;
    // The base estimation and the estimation count a run that dies out as a poor result and
    // keep the area.
    if (CalibrationTakesFailedRun(ws))
        return false;
    ws.timers.setEnabled(ws.runTimer, false);
    ws.lastFailure = StepFailureMessage;
    ws.host.showMessage(StepFailureMessage, "Ravik");
    ResetClick(ws);
    return false;
}

void RunTimerTick(Workspace& ws)
{
    if (ws.model.HuntMode)
        return;
    Runthepop(ws);
}

void Runthepop(Workspace& ws)
{
    ModelState& m = ws.model;
    m.TickCount += 1;
    ws.ageCharts.drawn = false;
    ClearAgeCharts(ws);

    if (m.TickCount == 1) {
        m.RunFinished = false;
        ReadRunGoals(ws);
        m.BullShareAdjust = 0;
    }

    try {
        if (m.TickCount >= 5) {
            ws.timers.setEnabled(ws.runTimer, false);
            m.RunFinished = true;
        } else {
            m.TickDensityChange = 0;
            const std::int32_t years = m.YearsPerTick;
            for (std::int32_t y = 0; y < years; ++y) {
                // The controller never sees a density of 0.
                m.SimulatedDensity = checkedDiv(std::max(m.WinterTotal, 1.0), m.HuntingAreaKha);
                IntegrateStocks(m);
                m.HarvestRate = std::max(0.0, m.Stocks[1].Level - 1);
                m.TickDensityChange += m.DensityChange;
                // A failed step reports and re-initialises by itself; the tick goes on with
                // the fresh model.
                ProcesspopGuarded(ws);
            }
        }
    } catch (const ArithmeticFault&) {
        if (!CalibrationTakesFailedRun(ws)) {
            m.YearsPerTick = 1;
            ws.timers.setEnabled(ws.recoveryTimer, true);
        }
    }

    // Redraw only once the population has settled within the tick. Nothing is redrawn while a
    // recovery is pending: the state is what failed, and the indicators would only report their
    // own failure, once per tick, until the recovery resets the model.
    if (m.TickDensityChange > -1 && m.TickDensityChange < 1 && !ws.timers.enabled(ws.recoveryTimer))
        redrawAgeCharts(ws);
}

void RecoveryTimerFired(Workspace& ws)
{
    ws.timers.setEnabled(ws.recoveryTimer, false);
    ws.lastFailure = RunFailureMessage;
    ws.host.showMessage(RunFailureMessage, "Ravik");
    Restoretrkvalues(ws);
    Initiate(ws);
    ws.model.BullShareAdjust = 0;
}

} // namespace ravik
