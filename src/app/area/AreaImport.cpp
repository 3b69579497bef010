/*
 * Imports a management area from the data server and takes it into the session. NyttOmrade drives
 * a choice. It first reads and checks the whole answer and the published surveys, with no session
 * state touched. Only then does prepareForArea reset the simulation and the page "Område",
 * ApplyAreaStatistics take in the records, averages, controls, grid and predator chart, and
 * showArea label the area, fill the start-year list and hand over to the start-year selection. The
 * `Initialising` flag is set in prepareForArea and cleared in showArea before the parameter
 * refresh runs. WireAreaImport connects these functions to the window's hooks, the start-year list
 * and a delayed estimation-start timer.
 */
#include "app/area/AreaImport.h"

#include "app/area/AreaSurveys.h"
#include "app/area/StartYear.h"
#include "app/area/SurveyTableEdit.h"
#include "app/model/ParameterControls.h"
#include "app/model/PredatorChart.h"
#include "app/model/SoundPopulation.h"
#include "app/seasons/SeasonDriver.h"
#include "app/state/Workspace.h"
#include "app/view/Guidance.h"
#include "app/view/InfoWindow.h"
#include "app/view/Labels.h"
#include "app/view/YearCharts.h"
#include "areadata/ServerClient.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// Index into the session's info flags of the guidance shown after an import.
constexpr int AreaImportedGuidance = 5;
const char* const AreaImportedText =
    "Ett område har lästs in. Ravik beräkna nu älgstammens täthet baserat på de uppgifter som lästs in. Älgstammen "
    "utveckling skattas därefter.\r\n\r\nNär modellberäkningen är klar visas en beräknad utveckling av älgstammen "
    "baserat på den faktiska avskjutning.";
const char* const StatisticsCaptionAfter = "Statistik: Medelvärde de senaste tre åren";

// Every server request goes through here; a session without a server function throws ServerError
// instead of calling it.
std::string askServer(Workspace& ws, std::string_view script, std::string_view query)
{
    if (!ws.serverGet)
        throw ServerError("Ingen dataserver är angiven.");
    return ws.serverGet(script, query);
}

// Only the first '&' goes, so "A&&B" becomes "A&B".
void removeFirstAmpersand(std::string& s)
{
    if (const std::size_t at = s.find('&'); at != std::string::npos)
        s.erase(at, 1);
}

// The county suffix of the area label: "Stockholms län", "Uppsala län", nothing for the country.
std::string countySuffix(int countyPosition)
{
    // Position 0 gets no suffix; the listed positions get " län" and every other position gets "s
    // län" appended to its county caption.
    switch (countyPosition) {
    case 0:
        return "";
    case 2:
    case 7:
    case 8:
    case 9:
    case 13:
        return " län";
    default:
        return "s län";
    }
}

// The predator chart of an area: years from the second record to three years past the last
// harvest, value axes tall enough for the area's wolves and bears.
void setUpPredatorChartForArea(Workspace& ws)
{
    // Both axes start at 10 and only grow. Each record from 1 to the last harvest year raises them
    // to its rounded count plus 2, so a record with 14.4 wolves gives a wolf axis of 16.
    const std::vector<TStatistics>& Y = ws.area.AreaYears;
    const std::int32_t n = ws.area.AreaHeader.YearsWithHarvest;
    double wolves = 10, bears = 10;
    for (std::int32_t i = 1; i <= n && i < static_cast<std::int32_t>(Y.size()); ++i) {
        wolves = std::max(wolves, static_cast<double>(Round(Y[static_cast<std::size_t>(i)].varg) + 2));
        bears = std::max(bears, static_cast<double>(Round(Y[static_cast<std::size_t>(i)].bjorn) + 2));
    }
    // With fewer than three records the chart starts at year 0, and without a valid last-harvest
    // record it ends where it starts.
    const double first = Y.size() > 2 ? Y[2].year : 0;
    const double last = n >= 0 && n < static_cast<std::int32_t>(Y.size()) ? Y[static_cast<std::size_t>(n)].year + 3 : first;
    SetPredatorChartRanges(ws, first, last, wolves, bears);
    TRov& rov = ws.model.Rov;
    // resize keeps the existing entries and adds zeros. prepareForArea zeroes both arrays first,
    // so the new area's arrays start clean.
    rov.Vargrevir.resize(static_cast<std::size_t>(std::max(0, n)), 0.0);
    rov.Bjornpop.resize(static_cast<std::size_t>(std::max(0, n)), 0.0);
}

} // namespace

namespace {

// Steps 1 to 6 of choosing an area: the simulation is reset and the page "Område" prepared.
void prepareForArea(Workspace& ws, const TLanAFO& chosen)
{
    // `v` and `ws.view` are the same window state.
    MainWindowState& v = ws.view;
    ws.view.areaPage.statisticsCaption = StatisticsCaptionBefore;
    ws.view.areaPage.statisticsVisible = true;
    btn_rensaClick(ws);
    ClearPredatorChart(ws);

    v.activeSecondPage = SecondPage::Omrade;
    v.page(SecondPage::Omrade).tabVisible = true;
    v.page(SecondPage::TeoriOchStrategi).tabVisible = ws.AdvancedMode;
    std::fill(ws.model.Rov.Vargrevir.begin(), ws.model.Rov.Vargrevir.end(), 0.0);
    std::fill(ws.model.Rov.Bjornpop.begin(), ws.model.Rov.Bjornpop.end(), 0.0);
    v.widget(WidgetId::btn_jaktareal).enabled = ws.AdvancedMode;
    v.menuItem(MenuId::mnu_laddascenario).enabled = false;
    v.menuItem(MenuId::mnu_sparascenario).enabled = false;

    v.ShowFitOnChart = true;
    EnableAreaControls(ws, true);

    ws.yearCharts.MaxSummerDensity = 0;
    ws.calibration.DensityAdjust = 0;
    ws.controls.set(ControlId::UD_Lutning, 0);
    ws.calibration.SiteQualityPercent = 100;

    const ModelState& m = ws.model;
    // The signature adds the calf mortalities in per cent to the cow and bull percentages. Summer
    // 0.05 and winter 0.05 with cow 5 and bull 8 give 10 + 5 + 8 = 23. It is taken before
    // ApplyAreaStatistics replaces the mortalities with the import settings.
    ws.area.MortalitySignature = static_cast<std::int32_t>(
        Round(100 * (m.CalfSummerMortality + m.CalfWinterMortality)) + m.CowMortalityPct + m.BullMortalityPct);

    // CurrentArea is replaced whole here, so showArea's suffix is appended once per import.
    ws.area.CurrentArea = chosen;
    ws.area.AreaMenuIndex = chosen.I_Afo;
    ws.area.CountyMenuIndex = chosen.I_Lan;
    // Stays set until showArea clears it, so handlers that check it do nothing while the area is
    // taken in.
    ws.model.Initialising = true;
}

// Steps 8 to 15: the area label, the start-year list, the charts, then the start year.
void showArea(Workspace& ws)
{
    MainWindowState& v = ws.view;
    TLanAFO& area = ws.area.CurrentArea;
    // The county caption is completed before the label is built from it.
    area.S_Lan += countySuffix(area.I_Lan);
    // An area entry named "Län" stands for the whole county, so only the county caption is shown;
    // otherwise the area and the county are both shown.
    v.label(LabelId::LOmrade) =
        area.S_Afo == "Län" ? "Område: " + area.S_Lan : "Område: " + area.S_Afo + ", " + area.S_Lan;
    v.menuItem(MenuId::mnu_sparaomrade).enabled = true;
    ws.view.areaPage.statisticsCaption = StatisticsCaptionAfter;

    ShowObservedSeries(ws);

    // Cleared before trk_ungskogChange below, which does nothing while the model is initialising;
    // clearing it later would skip that refresh.
    ws.model.Initialising = false;
    ws.calibration.CapacityTrend = ws.area.AreaHeader.AreaCapacityTrend;

    // The guidance appears only when its flag exists and equals 1.
    if (AreaImportedGuidance < static_cast<int>(ws.infoFlags.size())
        && ws.infoFlags[static_cast<std::size_t>(AreaImportedGuidance)] == 1)
        Visainfo(ws, AreaImportedText, "OK", AreaImportedGuidance);

    FillStartYearList(ws);

    Cleargraph(ws);
    Rovdjursgraf(ws);
    // The yearly step reads the predators from these arrays: without them the base estimation
    // and every model run would see no wolves or bears while the replayed seasons do.
    if (!ws.estimationRuntime.asWritten) {
        CopyPredatorChartToRov(ws);
        ScalePopulationToTarget(ws);
    }
    trk_ungskogChange(ws);

    // In trimming mode the last start year is chosen, otherwise the first; with four start years
    // that is position 3 or 0. With no start years the list is left as it is, but the selection
    // handler still runs.
    ws.area.TrimmingMode = ws.controls[ControlId::chk_trimming] != 0;
    const int years = static_cast<int>(ws.area.StartYears.size());
    if (years > 0)
        ws.controls.set(ControlId::Combo_Startyear, ws.area.TrimmingMode ? years - 1 : 0);
    Combo_StartyearChange(ws, StartYearSender::AreaEntry);
}

} // namespace

void ShowObservedSeries(Workspace& ws)
{
    // Before any area is loaded the reproduction chart and the menu item are left unchanged.
    if (!ws.model.AreaLoaded)
        return;
    MainWindowState& v = ws.view;
    ChartState& reproduction = v.chart(ChartId::Chart8);
    // Series are found by their titles, so a renamed series would no longer be activated.
    for (ChartSeries& s : reproduction.series)
        if (s.title == "Kalv/hondjur (enl. obs)" || s.title == "Tjurandel (enl. obs)")
            s.active = true;
    // Bumping the revision marks the chart as changed.
    ++reproduction.revision;
    v.menuItem(MenuId::mnu_foder).enabled = true;
}

bool LoadAreaNames(Workspace& ws)
{
    CountyAreaLists& lists = ws.view.countyEntries;
    // Counts the lists answered so far and is passed to each AddAreaNames call.
    int answered = 0;
    for (int i = 0; i < AreaNameRequestCount; ++i) {
        const std::optional<int> code = AreaNameRequestCode(i);
        // A request index without a county code is skipped, not counted as a failure.
        if (!code)
            continue;
        try {
            // An unreadable answer is turned into a throw so that it takes the same path as a
            // failed request: one message, then false.
            if (!AddAreaNames(lists, answered, askServer(ws, AreaNamesScript, AreaNamesQuery(*code))))
                throw ServerError("Oläsligt svar.");
        } catch (const std::exception&) {
            ws.host.showMessage(AreaNamesFailure, "Ravik");
            return false;
        }
    }
    return true;
}

TLanAFO ChosenAreaEntry(const Workspace& ws, int countyPosition, int areaPosition)
{
    TLanAFO a;
    a.I_Lan = countyPosition;
    a.I_Afo = areaPosition;
    // Out-of-range positions are still recorded, but their captions stay empty.
    if (countyPosition >= 0 && countyPosition < CountyEntryCount) {
        const auto c = static_cast<std::size_t>(countyPosition);
        a.S_Lan = std::string(CountyNames[c]);
        const std::vector<std::string>& entries = ws.view.countyEntries[c];
        if (areaPosition >= 0 && static_cast<std::size_t>(areaPosition) < entries.size())
            a.S_Afo = entries[static_cast<std::size_t>(areaPosition)];
    }
    removeFirstAmpersand(a.S_Afo);
    removeFirstAmpersand(a.S_Lan);
    return a;
}

std::optional<ImportedArea> ReadAreaStatistics(Workspace& ws, std::optional<int> countyCode, int position,
                                               const MortalitySettings& m)
{
    std::string answer;
    try {
        // Any failure of the request yields no result, with no message; the caller decides what to
        // tell the user.
        answer = askServer(ws, AreaStatisticsScript, AreaStatisticsQuery(countyCode, position, m));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::optional<AreaAnswer> parsed = ParseAreaStatistics(answer);
    if (!parsed || !SettingsComputable(parsed->AreaHeader))
        return std::nullopt;
    ImportedArea area;
    area.answer = std::move(*parsed);
    const std::vector<TStatistics>& Y = area.answer.AreaYears;
    const auto n = static_cast<std::int32_t>(Y.size());
    // The start averages cover up to three years from the first record's year; with two records
    // the count is 2, and with no records it is year 0 and count 0.
    area.StartAverages = AverageAroundYear(Y, Y.size() > 1 ? Y[1].year : 0, std::min(n, 3));
    area.RecentAverages = AverageRecentYears(Y, area.answer.AreaHeader.YearsWithHarvest);
    return area;
}

void ApplyAreaStatistics(Workspace& ws, const ImportedArea& imported)
{
    AreaState& a = ws.area;
    // Everything is copied from the read answer, which stays unchanged for the caller.
    a.AreaYears = imported.answer.AreaYears;
    a.AreaHeader = imported.answer.AreaHeader;
    a.StartAverages = imported.StartAverages;
    a.RecentAverages = imported.RecentAverages;
    // Set before SetModelFromStatistics so that the model and the header agree on the land area.
    ws.model.LandAreaHa = a.AreaHeader.LandAreaHa;

    // false: the area's import mortality settings replace the current ones.
    SetModelFromStatistics(ws, false);

    // A published calibration line overrides record 1's capacity, start density and fit, as well
    // as the area's capacity trend. Without one, the capacity control comes from the default
    // capacity in tenths, so 3.46 gives 35.
    if (const std::optional<CalibrationLine>& c = imported.answer.calibration; c && a.AreaYears.size() > 1) {
        TStatistics& first = a.AreaYears[1];
        first.CC = c->CC;
        first.StartDens = c->StartDens;
        first.R2 = c->R2;
        a.AreaHeader.AreaCapacityTrend = c->AreaCapacityTrend;
        ws.controls.set(ControlId::Trk_barkraftovrig, first.CC);
    } else {
        ws.controls.set(ControlId::Trk_barkraftovrig, ClampedRound(a.AreaHeader.DefaultCapacity * 10.0));
    }

    FillAreaGrid(ws);
    ws.view.areaPage.statisticsVisible = true;
    setUpPredatorChartForArea(ws);

    // Reset so that runs of the new area count their ticks from zero.
    ws.model.TickCount = 0;
    ws.controls.set(ControlId::chk_stats, 1);
    // Set last; ShowObservedSeries and later steps treat the area as loaded only from here.
    ws.model.AreaLoaded = true;
}

bool LoadAreaStatistics(Workspace& ws, std::optional<int> countyCode, int position, const MortalitySettings& m)
{
    // Reading first keeps the session unchanged when the answer fails.
    const std::optional<ImportedArea> area = ReadAreaStatistics(ws, countyCode, position, m);
    if (!area)
        return false;
    ApplyAreaStatistics(ws, *area);
    return true;
}

namespace {

// The surveys the data server published for the imported area. Whatever goes wrong with them,
// the area is imported without them.
ServerSurveys askSurveys(Workspace& ws, const AreaHeaderRecord& header)
{
    // Wraps the request so that every failure reaches FetchAreaSurveys as a ServerError, which
    // carries the original message.
    const ServerGetFunction get = [&ws](std::string_view script, std::string_view query) {
        try {
            return askServer(ws, script, query);
        } catch (const ServerError&) {
            throw;
        } catch (const std::exception& e) {
            throw ServerError(e.what());
        }
    };
    return FetchAreaSurveys(get, header.CountyCode, header.AreaNumber);
}

// An unreadable survey answer is told once a session for each area and fault.
void tellSurveyProblem(Workspace& ws, const AreaHeaderRecord& header, const std::string& problem)
{
    // An empty problem means the surveys were read without fault.
    if (problem.empty())
        return;
    // The key is built from the county code, the area number and the problem text. County 1, area
    // 12 gives "1-12:" followed by the problem, so the same fault in another area is still told.
    const std::string key = std::to_string(header.CountyCode) + "-" + std::to_string(header.AreaNumber) + ":" + problem;
    // insert returns false for a key that is already present, so that message has already been
    // shown this session.
    if (!ws.surveys.toldProblems.insert(key).second)
        return;
    ws.host.showMessage(problem + ". Området läses in utan länsstyrelsens inventeringar.", SurveyMessageCaption);
}

} // namespace

void NyttOmrade(Workspace& ws, int countyPosition, int areaPosition)
{
    const TLanAFO chosen = ChosenAreaEntry(ws, countyPosition, areaPosition);
    // The answer is read whole before anything changes, so that a failed import leaves the
    // loaded area, the model and the hunt as they were.
    const std::optional<ImportedArea> area =
        ReadAreaStatistics(ws, CountyCodeOf(chosen.S_Lan), chosen.I_Afo, CurrentMortalitySettings(ws));
    if (!area) {
        Visainfo(ws, AreaImportFailure, "OK", 0);
        return;
    }
    const AreaHeaderRecord& header = area->answer.AreaHeader;
    // The surveys are fetched before prepareForArea, so no survey request happens after the reset
    // has started.
    const ServerSurveys surveys = askSurveys(ws, header);
    prepareForArea(ws, chosen);
    ApplyAreaStatistics(ws, *area);
    TakeImportedSurveys(ws, header.CountyCode, header.AreaNumber, surveys);
    showArea(ws);
    // The survey message comes last, after the area is fully shown.
    tellSurveyProblem(ws, header, surveys.problem);
}

void FillAreaGrid(Workspace& ws)
{
    TextGrid& g = ws.view.areaGrid;
    const AreaAverages& r = ws.area.RecentAverages;
    const AreaHeaderRecord& h = ws.area.AreaHeader;
    // Values are rounded, clamped to 32 bits, then formatted.
    const auto rounded = [](double x) { return I(ClampedRound(x)); };
    // The server's figures are shown with the comma, as they came.
    g.setCell(1, 0, h.AreaHuntingHa != 0 ? F6(r.totalt * 1000.0 / h.AreaHuntingHa, 1, ',') : "0");
    g.setCell(1, 1, F6(r.reprod, 2, ','));
    // Shown as two percentages, so a ratio of 0.48 reads "48:52".
    g.setCell(1, 2, rounded(100 * r.sexratio) + ":" + rounded(100 * (1 - r.sexratio)));
    g.setCell(1, 3, rounded(100 * r.kalvandel));
    g.setCell(1, 4, rounded(100 * r.tjurobs));
    g.setCell(1, 5, rounded(r.tjurvikt));
    g.setCell(3, 0, rounded(r.kovikt));
    g.setCell(3, 1, rounded(r.tjurkalvvikt));
    g.setCell(3, 2, rounded(r.kvigkalvvikt));
    g.setCell(3, 3, rounded(ws.model.YoungForestShare));
    g.setCell(3, 4, I(ws.model.ForestLandShare));
    // Integer division gives whole thousands, so 45,600 ha shows 45.
    g.setCell(3, 5, I(h.AreaHuntingHa / 1000));
}

void btn_jaktarealClick(Workspace& ws)
{
    std::int64_t A = 0;
    // Asks until an integer of at least 2000 is entered. Cancelling returns before anything
    // changes.
    for (;;) {
        const std::optional<std::string> text =
            ws.host.enterText("Areal:", "Ange jakteral i hektar (min 2000 ha):", "");
        if (!text)
            return;
        const std::optional<std::int32_t> v = ParseAnswerInteger(*text);
        if (v && *v >= 2000) {
            A = *v;
            break;
        }
    }
    ModelState& m = ws.model;
    HuntState& h = ws.hunt;
    // The traffic counts are scaled from the old hunting area to the new one and kept within 0 to
    // 65535. Halving the area from 40,000 to 20,000 ha turns 20 bulls into 10.
    const double scale = static_cast<double>(A) / ws.area.HuntingAreaHa;
    const auto scaled = [scale](std::uint16_t n) {
        return static_cast<std::uint16_t>(std::clamp<double>(RoundReal(n * scale), 0, 65535));
    };
    h.TrafficBulls = scaled(h.TrafficBulls);
    h.TrafficCows = scaled(h.TrafficCows);
    h.TrafficCalves = scaled(h.TrafficCalves);

    ws.area.HuntingAreaHa = static_cast<std::int32_t>(A);
    ws.area.AreaHeader.LandAreaHa = static_cast<std::int32_t>(A);
    m.LandAreaHa = static_cast<std::int32_t>(A);
    m.HuntingAreaKha = ClampedRound(A / 1000.0);

    // A plain forest area: young forest at 0.05 per cent and no open or urban land, so the forest
    // share rounds to 100.
    m.YoungForestShare = 0.05;
    m.OpenLandShare = 0;
    m.UrbanShare = 0;
    m.ForestLandShare = 100 - ClampedRound(m.YoungForestShare);
    Labels(ws);
    // Labels first, then the parameter refresh, which starts a new run with the new area.
    trk_ungskogChange(ws);
}

void WireAreaImport(Workspace& ws)
{
    WindowHooks& hooks = ws.view.hooks;
    // A session without a data server (tests of other parts) has no menu to build.
    hooks.buildAreaMenu = [&ws] {
        if (ws.serverGet)
            LoadAreaNames(ws);
    };
    hooks.areaChosen = [&ws](int county, int entry) { NyttOmrade(ws, county, entry); };
    hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_jaktareal)] = [&ws] { btn_jaktarealClick(ws); };
    ws.controls.setHandler(ControlId::Combo_Startyear,
                           [&ws](int) { Combo_StartyearChange(ws, StartYearSender::List); });
    // Waits 500 ms, then fires "btn_nykalib" if that button has an action; without one it does
    // nothing.
    ws.estimationStartTimer = ws.timers.add("delayed estimation start", 500, true, [&ws] {
        if (const auto start = ws.view.hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_nykalib)])
            start();
    });
    // The window starts showing no area until one is chosen.
    ShowNoArea(ws);
}

} // namespace ravik
