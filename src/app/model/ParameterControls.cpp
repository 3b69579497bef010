#include "app/model/ParameterControls.h"

#include "app/state/Workspace.h"
#include "app/view/Labels.h"
#include "app/view/RateCharts.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "model/Rates.h"
#include "storage/DataFile.h"
#include "storage/StateBlocks.h"

#include <algorithm>

namespace ravik {

namespace {

// The controls in the order of the saved positions (the order area files store them in).
constexpr const auto& SavedOrder = SavedControlOrder;

// The order in which they are restored: as saved, but the cow-sparing up-down comes right
// after the cow mortality.
constexpr int RestoreOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21};

} // namespace

void storetrkvalues(Workspace& ws)
{
    for (std::size_t i = 0; i < std::size(SavedOrder); ++i)
        ws.savedPositions[i] = ws.controls[SavedOrder[i]];
}

void Restoretrkvalues(Workspace& ws)
{
    // Each changed track bar runs the parameter refresh, which saves the positions anew; work
    // from a copy so every control gets the position saved before the restore began.
    const SavedControlPositions saved = ws.savedPositions;
    for (int i : RestoreOrder)
        ws.controls.set(SavedOrder[i], saved[static_cast<std::size_t>(i)]);
}

void StoreModelTables(Workspace& ws)
{
    // Without a working folder (a session that never set up its folders) there is nowhere to
    // keep the snapshot.
    if (ws.paths.Appdata.empty())
        return;
    WriteDataFile(ws.paths, ws.model, ws.hunt, ws.host, ws.dataFileFailureReported);
}

void trk_ungskogChange(Workspace& ws)
{
    ModelState& m = ws.model;
    const Controls& c = ws.controls;
    if (m.HuntMode || m.Initialising)
        return;

    // Young forest can take no more than the land left beside open and built-up land.
    const int young = c[ControlId::trk_ungskog];
    m.YoungForestShare = young / 10.0;
    if (young > 1000 - 10 * m.OpenLandShare - 10 * m.UrbanShare)
        m.YoungForestShare = 100 - m.OpenLandShare - m.UrbanShare;
    m.ForestLandShare = 100 - static_cast<std::int32_t>(Round(m.YoungForestShare)) - m.UrbanShare - m.OpenLandShare;

    m.AreaCarryingCapacity = c[ControlId::Trk_barkraftovrig];
    m.YoungForestConstant = c[ControlId::Trk_ungskogskonstant];
    m.CurrentCarryingCapacity = CallCC(m);

    m.BullWeightSetting = c[ControlId::trk_slaktvikttjur];
    m.CowWeightSetting = c[ControlId::Trk_Slaktviktko];
    m.WeightFactorBull = m.WeightFactorCow = 1.0;
    ComputeStandardWeights(m);
    Slaktgraf(ws);

    m.FemaleCalfShare = c[ControlId::trk_sexratio] * 0.01;
    Dodlighetgraf(ws);

    // A new run from the current population.
    m.TickCount = 0;
    ws.timers.setEnabled(ws.runTimer, true);

    ws.targets.QuotaBulls = static_cast<float>(m.HarvestBulls);
    ws.targets.QuotaCows = static_cast<float>(m.HarvestCows);
    ws.targets.QuotaCalves = static_cast<float>(m.HarvestCalves);

    Labels(ws);
    storetrkvalues(ws);
}

void UpDownChange(Workspace& ws, ControlId id, int v)
{
    ModelState& m = ws.model;
    if (!m.Initialising) {
        switch (id) {
        case ControlId::Trk_kalvdodlighetsommar:
            m.CalfSummerMortality = std::max(0.0, v * 0.01);
            break;
        case ControlId::Trk_Kalvdodlighetvinter:
            m.CalfWinterMortality = std::max(0.0, v * 0.01);
            break;
        case ControlId::trk_tjurdodlighet:
            m.BullMortalityPct = std::max(0, v);
            for (int a = 1; a < AgeCount; ++a)
                m.MortalityByAgeMales[a] = Dodlighet(a, m.BullMortalityPct);
            break;
        case ControlId::trk_kododlighet:
            m.CowMortalityPct = std::max(0, v);
            for (int a = 1; a < AgeCount; ++a)
                m.MortalityByAgeFemales[a] = Dodlighet(a, m.CowMortalityPct);
            break;
        case ControlId::trk_korisk:
            ws.hunt.CowSparing = v * 0.01;
            break;
        case ControlId::Trk_vargmortalitet:
            m.Rov.Vargmortalitet = v;
            break;
        case ControlId::Trk_bjornmortalitet:
            m.Rov.Bjornmortalitet = v;
            break;
        default:
            break;
        }
        StoreModelTables(ws);
        m.ParametersChanged = true;

        // An up-down moved while seasons replay the area's history: the history is replayed
        // again with the new value.
        if (m.HuntMode && !ws.view.infoWindow.showing && ws.controls[ControlId::chk_stats] != 0) {
            // Copies: a hook may replace the hooks.
            if (const auto reset = ws.view.hooks.huntReset)
                reset();
            trk_ungskogChange(ws);
            if (const auto redraw = ws.view.hooks.startRedrawTimer)
                redraw();
        }
    }
    trk_ungskogChange(ws);
    Labels(ws);
}

void trk_harvestChange(Workspace& ws)
{
    ws.model.TheoryHarvest = ws.controls[ControlId::trk_harvest] / 10.0;
    ws.view.label(LabelId::LHarvest) =
        "Avskjutning: " + F4(ws.model.TheoryHarvest, 1, ws.view.decimalSeparator) + " per 1000 ha";
}

void trk_reprodChange(Workspace& ws)
{
    ws.model.TheoryReproduction = ws.controls[ControlId::trk_reprod] / 100.0;
    ws.view.label(LabelId::Lreprod) =
        "Reproduktion: " + F4(ws.model.TheoryReproduction, 2, ws.view.decimalSeparator) + " kalv/hondjur";
}

} // namespace ravik
