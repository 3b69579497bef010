#include "app/seasons/SeasonDriver.h"

#include "app/model/Initiate.h"
#include "app/model/ParameterControls.h"
#include "app/model/PredatorChart.h"
#include "app/model/SoundPopulation.h"
#include "app/seasons/SeasonProcedure.h"
#include "app/seasons/SeasonStatistics.h"
#include "app/seasons/TargetHandlers.h"
#include "app/state/Workspace.h"
#include "app/view/AgeCharts.h"
#include "app/view/InfoWindow.h"
#include "app/view/Labels.h"
#include "app/view/WindowModes.h"
#include "app/view/YearCharts.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "hunt/HuntRules.h"
#include "model/Rates.h"
#include "storage/YearData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ravik {

namespace {

const char* const ShotOutQuestion =
    "Vinterstammen är bortskjuten. Återställer.\r\n\r\nDödlighet nollställs. Inget område är längre inläst.";
const char* const ScenarioQuestion = "Ett scenario är inläst. Vill du verkligen återställa?";
const char* const FirstSeasonFailure = "Något blev galet!";

bool ticked(const Workspace& ws, ControlId id)
{
    return ws.controls[id] != 0;
}

std::int64_t yearsWithHarvest(const Workspace& ws)
{
    return ws.area.AreaHeader.YearsWithHarvest;
}

const TStatistics* yearRecord(const Workspace& ws, std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(ws.area.AreaYears.size()))
        return nullptr;
    return &ws.area.AreaYears[static_cast<std::size_t>(index)];
}

std::string seasonFile(const Workspace& ws)
{
    return ws.paths.Appdata + SeasonStoreName;
}

// Whether the coming press replays a year of the area's history.
bool pressReplaysHistory(const Workspace& ws)
{
    return ws.model.AreaLoaded && ticked(ws, ControlId::chk_stats)
           && yearsWithHarvest(ws) >= seasonRecordIndex(ws.area.StartYearIndex, ws.hunt.SeasonIndex + 1);
}

void seedForPress(Workspace& ws)
{
    // A fixed seed (ravik-cli, tests) still gives every press its own sequence. Without one, a
    // replay of the area's history draws from a seed of the area's own, so that the estimate's
    // last replay and the same area opened from its file in another session replay alike; the
    // seasons after the history draw from the clock.
    const AreaHeaderRecord& area = ws.area.AreaHeader;
    const std::uint64_t areaSeed = 0x5EED0000u + static_cast<std::uint64_t>(area.CountyCode) * 1000u
                                   + static_cast<std::uint64_t>(area.AreaNumber);
    const std::uint64_t base = ws.fixedSeed             ? ws.seedValue
                               : pressReplaysHistory(ws) ? areaSeed
                                                         : ws.clock.milliseconds();
    ws.random.seed(base + static_cast<std::uint64_t>(ws.hunt.SeasonIndex));
}

// The predators of the season: the wolf territories and bears the predator chart shows for it.
void seasonPredators(Workspace& ws, int index)
{
    TRov& rov = ws.model.Rov;
    rov.Vargdodade = static_cast<std::int32_t>(Round(PredatorChartValue(ws, 0, index) * rov.Vargmortalitet));
    rov.Bjorndodade = static_cast<std::int32_t>(Round(PredatorChartValue(ws, 1, index) * rov.Bjornmortalitet * 0.5));
}

void runstats(Workspace& ws, std::int64_t index)
{
    if (index < 0)
        return;
    const std::vector<HistoricalYear> years = HistoricalYears(ws);
    Runstats(ws, static_cast<std::uint32_t>(index), years);
}

void growCapacityAlongTheTrend(Workspace& ws)
{
    if (!ticked(ws, ControlId::chk_simbonitet))
        ws.model.AreaCarryingCapacity += ws.controls[ControlId::UD_Lutning] + ws.calibration.CapacityTrend;
}

// Asks what to do about a population that was shot out. Returns true when the person chose
// "OK", after which the model has been reset to its factory settings.
bool askAboutShotOutPopulation(Workspace& ws)
{
    // During an estimation the replay is one poor evaluation: the area and the work stay.
    if (EstimationTakesShotOutReplay(ws))
        return false;
    ws.timers.setEnabled(ws.estimationTimer, false);
    if (!Visafraga(ws, ShotOutQuestion, "OK", "Avbryt"))
        return false;
    ResetClick(ws);
    return true;
}

void dropLastPoint(ChartState& chart, std::size_t series, std::size_t n)
{
    if (series < chart.series.size() && chart.series[series].points.size() == n && n > 0) {
        chart.series[series].points.pop_back();
        ++chart.revision;
    }
}

// The hunting opportunities of a season for `expected` of them: the rounded count, at least one.
// A count that is no number or does not fit the 32 bits of SeasonChances is an arithmetic fault of
// the season rather than a silently wrapped count.
std::int32_t seasonChances(double expected)
{
    const double rounded = std::nearbyint(expected);
    if (!(rounded <= std::numeric_limits<std::int32_t>::max()))
        throw ArithmeticFault{"season chances out of range"};
    return static_cast<std::int32_t>(std::max(1.0, rounded));
}

// One forward press. Returns false when the handler ends early (a question answered with
// "Avbryt", or a reset after a shot-out population).
bool forwardPress(Workspace& ws, const std::function<void(Workspace&)>& overrideFirstTargets)
{
    ModelState& m = ws.model;
    HuntState& h = ws.hunt;
    seedForPress(ws);
    Inaktiverakontroller(ws);

    const bool history = ticked(ws, ControlId::chk_stats);
    if (yearsWithHarvest(ws) >= seasonRecordIndex(ws.area.StartYearIndex, h.SeasonIndex + 1) && history
        && ticked(ws, ControlId::chk_simbonitet)) {
        if (const TStatistics* record = yearRecord(ws, seasonRecordIndex(ws.area.StartYearIndex, h.SeasonIndex + 1))) {
            m.AreaCarryingCapacity = static_cast<double>(Round(record->CC * ws.calibration.SiteQualityPercent / 100.0));
            m.CurrentCarryingCapacity = CallCC(m);
        }
    }

    if (!m.HuntMode) {
        h.ManualSeasons = !(m.AreaLoaded && history);
        m.HuntMode = true;
        Initierajakt(ws, overrideFirstTargets);
    } else {
        seasonPredators(ws, h.SeasonIndex);
        for (int c = 1; c < TargetsGridColumns; ++c)
            for (int r = 0; r < TargetsGridRows; ++r)
                h.GridBackup[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r)] =
                    ws.targets.TargetsGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].substr(0, 10);
        storetrkvalues(ws);
        // The season store is read only by "Tillbaka", which a trial replay never presses.
        if (!ws.trialReplay)
            SaveYearData(seasonFile(ws), static_cast<std::uint64_t>(h.SeasonIndex - 1) * SeasonSlotSize,
                         YearDataStateOf(ws), ws.host);
        Huntayear(ws);
        PopGraph(ws, h.SeasonIndex);
        if (!(m.WinterTotal > 0) && !askAboutShotOutPopulation(ws))
            return false;
        if (ws.hooks.afterSeason)
            ws.hooks.afterSeason();
        Labels(ws);
        if (ticked(ws, ControlId::chk_save))
            savetofile2(ws, StatisticsDirection::Forward);
        if (ticked(ws, ControlId::chk_stats) && m.AreaLoaded)
            runstats(ws, seasonRecordIndex(ws.area.StartYearIndex, h.SeasonIndex + 1));
        m.CurrentCarryingCapacity = CallCC(m);
    }

    if (!h.ManualSeasons && ticked(ws, ControlId::chk_stats) && m.WinterTotal == 0) {
        askAboutShotOutPopulation(ws);
        return false;
    }
    return true;
}

} // namespace

std::vector<HistoricalYear> HistoricalYears(const Workspace& ws)
{
    std::vector<HistoricalYear> years;
    years.reserve(ws.area.AreaYears.size());
    for (const TStatistics& y : ws.area.AreaYears)
        years.push_back({y.year, y.tjur, y.ko, y.kalv, y.ungskog, y.TrafikTjur, y.TrafikHondjur, y.TrafikKalv, y.varg,
                         y.bjorn});
    return years;
}

void SpeedButton1Click(Workspace& ws, const std::function<void(Workspace&)>& overrideFirstTargets)
{
    // A replay runs every remaining historical year within this one press.
    while (forwardPress(ws, overrideFirstTargets)) {
        const bool moreHistory = seasonRecordIndex(ws.area.StartYearIndex, ws.hunt.SeasonIndex) < yearsWithHarvest(ws);
        if (!moreHistory || !ticked(ws, ControlId::chk_stats))
            return;
        ModelState& m = ws.model;
        if (m.SummerTotal > 0)
            ws.hunt.ChancesPerAnimal = ws.hunt.ChanceNo * 1.5 / m.SummerTotal;
        growCapacityAlongTheTrend(ws);
        if (ws.hunt.ManualSeasons)
            return;
    }
}

void Initierajakt(Workspace& ws, const std::function<void(Workspace&)>& overrideTargets)
{
    ModelState& m = ws.model;
    HuntState& h = ws.hunt;
    TargetSet& t = ws.targets;

    m.TickCount = 0;
    ws.yearCharts.MaxSummerDensity = 0;
    Rensatabell(ws);
    m.FecundityFactor = Multifecund(
        m, FoodHistoryReset{m.AreaLoaded && h.SeasonIndex == 0 && !ws.timers.enabled(ws.runTimer)});

    if (ticked(ws, ControlId::chk_stats)) {
        h.ManualSeasons = false;
        runstats(ws, seasonRecordIndex(ws.area.StartYearIndex, h.SeasonIndex + 1));
        h.HuntStartTargetDensity = m.TargetWinterDensity;
        h.HuntStartCapacityHistory = m.AreaCarryingCapacity;
        h.HuntStartCurrentCapacity = m.CurrentCarryingCapacity;
    } else {
        // The last modelled year's harvest is the first season's target.
        t.QuotaBulls = static_cast<float>(m.HarvestBulls);
        t.QuotaCows = static_cast<float>(m.HarvestCows);
        t.QuotaCalves = static_cast<float>(m.HarvestCalves);
        const double T = m.HarvestBulls + m.HarvestCows + m.HarvestCalves;
        if (T > 0)
            m.CalfShareTarget = static_cast<std::uint32_t>(Round(100 * m.HarvestCalves / T));
        if (m.HuntingAreaKha != 0)
            t.QuotaPerKha = static_cast<float>(T / m.HuntingAreaKha);
        if (m.HarvestBulls + m.HarvestCows > 0)
            t.BullShareTarget = static_cast<float>(m.HarvestBulls / (m.HarvestBulls + m.HarvestCows));
        PopGraph(ws, 0);
    }
    if (overrideTargets)
        overrideTargets(ws);

    h.HuntStartCapacity = m.AreaCarryingCapacity;
    h.HuntStartYoungForest = m.YoungForestShare;

    try {
        h.SeasonChances = seasonChances(2.5 * (static_cast<double>(t.QuotaBulls) + t.QuotaCows + t.QuotaCalves));
        seasonPredators(ws, h.SeasonIndex);
        if (m.WinterTotal > 0)
            h.ChancesPerAnimal = checkedDiv(h.SeasonChances, m.SummerTotal);
        for (WidgetId id : {WidgetId::SpinButton1, WidgetId::SpinButton2, WidgetId::SpinButton3})
            ws.view.widget(id).enabled = true;
        Labels(ws);
        // The indicator refresh takes the bull-share target from the modelled harvest before the
        // first season; a replay hunts the start year's real harvest, split as it was shot, and
        // a target given from outside stands.
        if (ticked(ws, ControlId::chk_stats))
            runstats(ws, seasonRecordIndex(ws.area.StartYearIndex, h.SeasonIndex + 1));
        if (overrideTargets)
            overrideTargets(ws);
        Huntayear(ws);
        m.CurrentCarryingCapacity = CallCC(m);
        if (m.WinterTotal > 0)
            h.ChancesPerAnimal = checkedDiv(h.ChanceNo * 1.5, m.SummerTotal);
        PopGraph(ws, h.SeasonIndex);
        ws.view.widget(WidgetId::StringGrid2).enabled = true;
        Labels(ws);
        // The first season's line is written before the next year's harvest and traffic kills
        // become the targets, so that it carries its own year's figures.
        if (ticked(ws, ControlId::chk_save))
            savetofile2(ws, StatisticsDirection::Forward);
        if (ticked(ws, ControlId::chk_stats) && m.AreaLoaded) {
            growCapacityAlongTheTrend(ws);
            runstats(ws, seasonRecordIndex(ws.area.StartYearIndex, h.SeasonIndex + 1));
        }
    } catch (const std::exception&) {
        ws.lastFailure = FirstSeasonFailure;
        ws.host.showMessage(FirstSeasonFailure, "Ravik");
    }
}

SeasonOutcome Huntayear(Workspace& ws)
{
    HuntState& h = ws.hunt;
    h.SeasonIndex += 1;
    SeasonOutcome outcome;
    try {
        // Sized on the summer population of the season before: this season's is not known yet.
        h.SeasonChances = seasonChances(h.ChancesPerAnimal * ws.model.SummerTotal);
    } catch (const ArithmeticFault&) {
        ws.host.showMessage(HuntFailureMessage, "Ravik");
        outcome.failed = true;
    }
    if (!outcome.failed)
        outcome = Planering(ws);
    if (outcome.failed)
        ws.lastFailure = HuntFailureMessage;
    if (ws.seasonRun)
        ws.seasonRun();
    return outcome;
}

void SpeedButton2Click(Workspace& ws)
{
    HuntState& h = ws.hunt;
    if (h.SeasonIndex <= 1)
        return;
    // The state before the latest season is read first: a store that cannot be read (missing,
    // short) leaves the season, its chart points and the replay mode as they are.
    if (!LoadYearData(seasonFile(ws), static_cast<std::uint64_t>(h.SeasonIndex - 2) * SeasonSlotSize,
                      YearDataStateOf(ws), ws.host))
        return;
    h.ManualSeasons = true;

    ChartState& years = ws.view.charts[static_cast<std::size_t>(ChartId::Chart5)];
    const std::size_t n = years.series.empty() ? 0 : years.series[0].points.size();
    for (std::size_t s : {0, 1, 2, 7, 8, 9, 10, 5, 6})
        dropLastPoint(years, s, n);
    ChartState& reproduction = ws.view.charts[static_cast<std::size_t>(ChartId::Chart8)];
    const std::size_t n8 = reproduction.series.empty() ? 0 : reproduction.series[0].points.size();
    for (std::size_t s : {0, 2})
        dropLastPoint(reproduction, s, n8);

    h.SeasonIndex -= 1;
    if (ticked(ws, ControlId::chk_save))
        savetofile2(ws, StatisticsDirection::Backward);
    Labels(ws);

    for (int c = 1; c < TargetsGridColumns; ++c)
        for (int r = 0; r < TargetsGridRows; ++r)
            ws.targets.TargetsGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] =
                h.GridBackup[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r)];
    ws.view.label(LabelId::LSpinn_Avskjutning) = F4(ws.targets.QuotaPerKha, 1, ws.view.decimalSeparator);

    ClearAgeCharts(ws);
    DrawAgeCharts(ws);
}

void btn_rensaClick(Workspace& ws, ResetSender sender)
{
    ModelState& m = ws.model;
    if (ws.ScenarioLoaded) {
        if (Visafraga(ws, ScenarioQuestion, "OK", "Avbryt"))
            ws.ScenarioLoaded = false;
        if (ws.ScenarioLoaded)
            return;
    }
    Aktiverakontroller(ws);

    ws.calibration.Modelfit = 0;
    m.Rov.Vargdodade = 0;
    m.Rov.Bjorndodade = 0;
    m.OtherDeathsWinterAdults = 0;
    m.OtherDeathsSummerTotal = 0;
    m.HuntMode = false;

    if (sender == ResetSender::Button) {
        Cleargraph(ws);
        Rensatabell(ws);
    }
    if (m.AreaLoaded && ticked(ws, ControlId::chk_stats))
        SwitchOffRules(ws.rules);
    ws.view.widget(WidgetId::SpinButton1).enabled = false;

    ws.hunt.SeasonIndex = 1;
    m.TickCount = 0;
    if (ticked(ws, ControlId::chk_stats))
        runstats(ws, ws.area.StartYearIndex);
    ws.hunt.SeasonIndex = 0;
    trk_ungskogChange(ws);
}

void Rensatabell(Workspace& ws)
{
    for (int c = 1; c < TargetsGridColumns; ++c)
        for (int r = 0; r < TargetsGridRows; ++r)
            ws.targets.TargetsGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].clear();
    TextGrid& table = ws.view.evaluationGrid;
    table.clearColumnsFrom(1);
    const char* const titles[] = {"Tjur", "Ko/Kviga", "Kalv", "Totalt"};
    for (int c = 1; c <= 4; ++c)
        table.setCell(c, 0, titles[c - 1]);
}

void Timer6Tick(Workspace& ws)
{
    Cleargraph(ws);
    Rensatabell(ws);
    if (ws.timers.enabled(ws.runTimer))
        return;
    ws.timers.setEnabled(ws.replayTimer, false);
    ws.host.setBusy(false);
    SpeedButton1Click(ws);
}

namespace {

// What a hunt freezes: the strategy groups, the weight and land-use controls, the sex ratio and
// "Spara statistik".
void setModelControlsEnabled(Workspace& ws, bool enabled)
{
    MainWindowState& v = ws.view;
    for (WidgetId id : {WidgetId::PanelTeoriUpper, WidgetId::GroupStallIn, WidgetId::GroupBerakna,
                        WidgetId::GroupArealer, WidgetId::GroupKvalitet})
        v.widget(id).enabled = enabled;
    for (ControlId id : {ControlId::Trk_Slaktviktko, ControlId::trk_slaktvikttjur, ControlId::trk_sexratio,
                         ControlId::chk_save})
        v.control(id).enabled = enabled;
}

} // namespace

YearDataState YearDataStateOf(Workspace& ws)
{
    return {ws.model, ws.hunt, ws.targets, ws.calibration, ws.area.AreaHeader, ws.savedPositions};
}

void Inaktiverakontroller(Workspace& ws)
{
    ShowDisabledPageHints(ws, true);
    setModelControlsEnabled(ws, false);
    if (ws.calibrationRunning()) {
        ws.view.widget(WidgetId::PanelOmrade).enabled = false;
        ws.view.widget(WidgetId::PanelDodlighet).enabled = false;
    }
}

void Aktiverakontroller(Workspace& ws)
{
    ShowDisabledPageHints(ws, false);
    // An estimation keeps the controls it varies out of the person's hands until it ends.
    if (ws.calibrationRunning())
        return;
    setModelControlsEnabled(ws, true);
    ws.view.widget(WidgetId::PanelOmrade).enabled = true;
    ws.view.widget(WidgetId::PanelDodlighet).enabled = true;
    ws.view.charts[static_cast<std::size_t>(ChartId::Chart10)].enabled = true;
}

void WireSeasonDriver(Workspace& ws)
{
    WindowHooks& hooks = ws.view.hooks;
    hooks.nextSeason = [&ws] { SpeedButton1Click(ws); };
    hooks.previousSeason = [&ws] { SpeedButton2Click(ws); };
    hooks.huntReset = [&ws] { btn_rensaClick(ws); };
    hooks.startRedrawTimer = [&ws] { ws.timers.setEnabled(ws.replayTimer, true); };
    hooks.runstats = [&ws](int index) { runstats(ws, index); };
    hooks.startYearHarvest = [&ws]() -> std::optional<YearHarvest> {
        if (!ws.model.AreaLoaded)
            return std::nullopt;
        const TStatistics* y = yearRecord(ws, ws.area.StartYearIndex);
        if (!y)
            return std::nullopt;
        return YearHarvest{y->year, y->tjur, y->ko, y->kalv};
    };
    hooks.spinButtons = [&ws](WidgetId button, int step) {
        const SpinDirection direction = step > 0 ? SpinDirection::Up : SpinDirection::Down;
        if (button == WidgetId::SpinButton1)
            SpinButton1Click(ws, direction);
        else if (button == WidgetId::SpinButton2)
            SpinButton2Click(ws, direction);
        else if (button == WidgetId::SpinButton3)
            SpinButton3Click(ws, direction);
    };
    ws.replayTimer = ws.timers.add("replay restart", 400, false, [&ws] { Timer6Tick(ws); });
    ws.timers.setHandler(ws.huntResetTimer, [&ws] { btn_rensaClick(ws); });
    ws.controls.setHandler(ControlId::chk_save, [&ws](int) { chk_saveClick(ws); });
    ws.controls.setHandler(ControlId::chk_biodata, [&ws](int) { chk_biodataClick(ws); });
    ws.controls.setHandler(ControlId::chk_stats, [&ws](int) { chk_statsClick(ws); });
}

} // namespace ravik
