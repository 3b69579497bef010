#include "app/model/Initiate.h"
#include "app/model/ParameterControls.h"
#include "app/model/PredatorChart.h"
#include "app/state/Workspace.h"
#include "app/view/AreaControls.h"
#include "app/view/WindowModes.h"
#include "app/view/YearCharts.h"
#include "core/Rounding.h"
#include "model/Eulerunit.h"
#include "model/Rates.h"

#include <algorithm>

namespace ravik {

namespace {

// The positions Initiate gives the controls. The slaughter-weight track bars and the
// cow-sparing up-down are not among them: a user's weight settings survive a reset.
struct FactoryPosition
{
    ControlId id;
    int position;
};

constexpr FactoryPosition FactoryPositions[] = {
    {ControlId::Trk_Kalvskytte, 50},    {ControlId::Trk_tjurandel, 40},     {ControlId::Trk_density, 80},
    {ControlId::trk_kviga, 100},        {ControlId::trk_taggar, 0},         {ControlId::Trk_barkraftovrig, 220},
    {ControlId::trk_ungskog, 50},       {ControlId::trk_impediment, 4},     {ControlId::Trk_ungskogskonstant, 5},
    {ControlId::trk_sexratio, 48},      {ControlId::trk_harvest, 30},       {ControlId::trk_reprod, 68},
    {ControlId::Trk_vargmortalitet, 120}, {ControlId::Trk_bjornmortalitet, 6},
};

void setAreaDefaults(Workspace& ws)
{
    ModelState& m = ws.model;
    m.AreaLoaded = false;
    ws.hunt.SeasonIndex = 0;
    ws.area.HuntingAreaHa = 250000;
    ws.area.AreaHeader.LandAreaHa = 250000;
    ws.area.AreaHeader.CountyName = "Ospecificerat";
    ws.area.AreaHeader.AreaName = "Ospecificerat";
    ws.area.AreaHeader.AreaCapacityTrend = 0;
    ws.area.StartYearIndex = 2;
    ws.calibration.CapacityTrend = 0;
    m.LandAreaHa = 250000;
    m.HuntingAreaKha = static_cast<std::int32_t>(Round(250000 / 1000.0));
    ShowNoArea(ws);
}

// Land use from the controls as they stand now. This runs before the factory positions are
// set, so the built-up share is the one the control had before: 0 at the very first start,
// the factory 4 after any later initialisation.
void setLandUseFromControls(Workspace& ws)
{
    ModelState& m = ws.model;
    const Controls& c = ws.controls;
    m.AreaCarryingCapacity = c[ControlId::Trk_barkraftovrig];
    m.YoungForestConstant = c[ControlId::Trk_ungskogskonstant];
    m.ForestLandShare = 70;
    m.YoungForestShare = std::max(0.0, 70.0 * c[ControlId::trk_ungskog] / 1000.0);
    m.ForestLandShare -= static_cast<std::int32_t>(Round(m.YoungForestShare));
    m.UrbanShare = c[ControlId::trk_impediment];
    m.OpenLandShare = 100 - m.UrbanShare - static_cast<std::int32_t>(Round(m.YoungForestShare)) - m.ForestLandShare;
    m.CurrentCarryingCapacity = CallCC(m);
    ws.calibration.SiteQualityPercent = 100;
}

void readGoalsFromControls(Workspace& ws)
{
    ModelState& m = ws.model;
    const Controls& c = ws.controls;
    m.TargetWinterDensity = c[ControlId::Trk_density] * 0.1;
    m.CalfShareTarget = static_cast<std::uint32_t>(c[ControlId::Trk_Kalvskytte]);
    m.BullShareGoal = c[ControlId::Trk_tjurandel] * 0.01;
    m.CalfInsurance = 1 - c[ControlId::trk_kviga] / 100.0;
}

// The slaughter weights, food and mortality every initialisation starts from.
void setDefaultWeightsAndMortality(ModelState& m, Controls& c)
{
    m.CowWeightSetting = 160;
    m.BullWeightSetting = 180;
    m.CalfWeightBull = 65;
    m.CalfWeightCow = 60;
    ComputeStandardWeights(m);
    m.WeightFactorBull = m.WeightFactorCow = 1.0;

    m.FoodHistory.fill(0.6);
    m.FecundityFactor = 0.6;

    m.BullMortalityPct = 2;
    m.CowMortalityPct = 2;
    m.CalfSummerMortality = m.CalfWinterMortality = 0.03;
    c.set(ControlId::Trk_kalvdodlighetsommar, static_cast<int>(Round(100 * m.CalfSummerMortality)));
    c.set(ControlId::Trk_Kalvdodlighetvinter, static_cast<int>(Round(100 * m.CalfWinterMortality)));
    c.set(ControlId::trk_kododlighet, 2);
    c.set(ControlId::trk_tjurdodlighet, 2);
}

// The totals and stocks the first run starts from, before it settles.
void setStartingTotals(ModelState& m)
{
    m.HarvestPerKha = 3.0;
    m.CalvesPerCow = 0.68;
    m.SummerTotal = 40.0;
    m.WinterTotal = 30.0;
    for (TStock& s : m.Stocks) {
        s.Level = 1.0;
        s.Nonneg = true;
    }
    m.WinterBullMeanAge = m.WinterCowMeanAge = m.HarvestBullMeanAge = m.HarvestCowMeanAge = 0;
    m.CalvesBorn = 0;
}

} // namespace

void Initiate(Workspace& ws)
{
    ModelState& m = ws.model;
    Controls& c = ws.controls;

    // While these are set no change handler of a model control acts.
    m.HuntMode = true;
    m.Initialising = true;
    ws.ScenarioLoaded = false;
    ws.CurrentYear = ws.clock.CurrentYear();

    ResetStocks(m);
    setAreaDefaults(ws);
    setLandUseFromControls(ws);

    ws.random.seed(ws.fixedSeed ? ws.seedValue : ws.clock.milliseconds());

    ws.targets.QuotaPerKha = 3.0f;
    m.BullShareAdjust = 0;

    setDefaultWeightsAndMortality(m, c);

    Initpop(m);
    StoreModelTables(ws);

    ws.targets.BullShareTarget = 0.54f;

    m.TheoryReproduction = c[ControlId::trk_reprod] / 100.0;
    m.TheoryHarvest = c[ControlId::trk_harvest] / 10.0;

    setStartingTotals(m);

    ws.ageCharts = AgeChartState{};
    InitiateWindow(ws);
    // Without an area the scenarios are at hand again: an area's import takes them away.
    for (MenuId id : {MenuId::mnu_laddascenario, MenuId::mnu_sparascenario})
        ws.view.menuItem(id).enabled = true;

    for (const FactoryPosition& f : FactoryPositions)
        c.set(f.id, f.position);
    m.Rov.Vargmortalitet = c[ControlId::Trk_vargmortalitet];
    m.Rov.Bjornmortalitet = c[ControlId::Trk_bjornmortalitet];

    std::fill(m.Rov.Vargrevir.begin(), m.Rov.Vargrevir.end(), 0.0);
    std::fill(m.Rov.Bjornpop.begin(), m.Rov.Bjornpop.end(), 0.0);
    // The charts as an initialisation leaves them: the predator chart with its ten empty years
    // and the year charts emptied on axes that start last year.
    InitPredatorChart(ws);
    Cleargraph(ws);

    readGoalsFromControls(ws);
    m.FemaleCalfShare = c[ControlId::trk_sexratio] / 100.0;
    m.TheoryHarvest = c[ControlId::trk_harvest] / 10.0;

    m.ParametersChanged = false;
    m.HuntMode = false;
    m.Initialising = false;
    m.YearsPerTick = 1000;

    trk_ungskogChange(ws);

    ws.timers.setEnabled(ws.huntResetTimer, true);
}

void ResetClick(Workspace& ws)
{
    if (ws.AdvancedMode)
        mnu_avanceratClick(ws);
    Initiate(ws);
}

void ReadRunGoals(Workspace& ws)
{
    readGoalsFromControls(ws);
}

} // namespace ravik
