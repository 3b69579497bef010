#include "app/files/AreaFiles.h"

#include "app/area/AreaImport.h"
#include "app/area/StartYear.h"
#include "app/area/SurveyTableEdit.h"
#include "app/files/FolderOf.h"
#include "app/files/RecentAreaFiles.h"
#include "app/model/ParameterControls.h"
#include "app/model/PredatorChart.h"
#include "app/state/Workspace.h"
#include "app/view/YearCharts.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "storage/SurveyFile.h"

#include <algorithm>
#include <cstddef>

namespace ravik {

namespace {

// The place of the start-year list's selected entry among the saved control positions.
constexpr std::size_t SavedStartYearEntry = 19;

const FileDialogRequest SaveDialog{"Spara området till fil", "", "Områdesfil|*.omr", "omr", true};
const FileDialogRequest OpenDialog{"Hämta statistik för ett område", "", "Områdesfil|*.omr", "omr", false};

// Steps 1 and 2: the hunting area and the area's name.
void showAreaName(Workspace& ws)
{
    const AreaHeaderRecord& h = ws.area.AreaHeader;
    ws.area.HuntingAreaHa = h.AreaHuntingHa;
    ws.model.HuntingAreaKha = static_cast<std::int32_t>(Round(h.AreaHuntingHa / 1000.0));
    // The land area the food index and the yearly young-forest share divide by, as the import
    // sets it: the model state block does not carry it.
    ws.model.LandAreaHa = h.LandAreaHa;
    ws.view.label(LabelId::LOmrade) = "Område: " + h.AreaName + ", " + h.CountyName;
    ws.area.CurrentArea.S_Lan = h.CountyName;
    ws.area.CurrentArea.S_Afo = h.AreaName;
}

// Step 3: the observed series of the year charts and "Foder och älgbonitet".
void showObservations(Workspace& ws)
{
    ShowObservedSeries(ws);
}

// Steps 4 and 5: site quality, the mortality settings of the restored controls, the capacity
// trend and its label.
void takeSettings(Workspace& ws)
{
    ws.calibration.SiteQualityPercent = 100;
    ws.model.BullMortalityPct = ws.controls[ControlId::trk_tjurdodlighet];
    ws.model.CowMortalityPct = ws.controls[ControlId::trk_kododlighet];
    ws.calibration.CapacityTrend = ws.area.AreaHeader.AreaCapacityTrend;
    const int p = ws.controls[ControlId::Trk_barkraftovrig];
    const double change = p != 0 ? 100 * ws.calibration.CapacityTrend / p : 0.0;
    ws.view.label(LabelId::LAlgbonitetChange) =
        "Förändring älgbonitet: " + F4(change, 2, ws.view.decimalSeparator) + " % per år";
}

// Step 6: the averages around the first year and over the latest years.
void averages(Workspace& ws)
{
    const std::int32_t withHarvest = ws.area.AreaHeader.YearsWithHarvest;
    AverageAroundYear(ws, ws.area.AreaYears[1].year, withHarvest < 3 ? withHarvest : 2);
    AverageRecentYears(ws, withHarvest);
}

// Step 7: the statistics grid, its calves' sex ratio from the restored control.
void statisticsGrid(Workspace& ws)
{
    FillAreaGrid(ws);
    const int p = ws.controls[ControlId::trk_sexratio];
    ws.view.areaGrid.setCell(1, 2, I(p) + ":" + I(100 - p));
}

// Step 8: the statistics group and the page "Område" in front.
void showAreaPage(Workspace& ws)
{
    MainWindowState& v = ws.view;
    v.areaPage.statisticsCaption = StatisticsCaptionBefore;
    v.areaPage.statisticsVisible = true;
    v.page(SecondPage::Omrade).tabVisible = true;
    v.activeSecondPage = SecondPage::Omrade;
    v.page(SecondPage::TeoriOchStrategi).tabVisible = false;
}

// Step 9: every year with a harvest from the second record on may start the replay; a year is
// never shown later than last year.
void startYearList(Workspace& ws)
{
    AreaState& a = ws.area;
    a.StartYears.clear();
    for (std::int32_t i = 2; i <= a.AreaHeader.YearsWithHarvest; ++i)
        a.StartYears.push_back(I(std::min(ws.CurrentYear - 1, a.AreaYears[static_cast<std::size_t>(i)].year)));
    ws.view.areaPage.startYears = a.StartYears;
    const int count = static_cast<int>(a.StartYears.size());
    ws.controls.setRange(ControlId::Combo_Startyear, count > 0 ? 0 : -1, count - 1);
    ws.view.control(ControlId::Combo_Startyear).enabled = true;
    ws.controls.set(ControlId::Combo_Startyear, count > 0 ? 0 : -1);
}

// The sidecar's note of the area's whole names: the area file keeps 20 characters of each.
constexpr const char* NamesKey = "område;";

// The table "Inventeringar" beside the area file, with notes of what the area file cannot hold:
// the area's whole names as the label shows them, and the likelihood estimate of the area. An
// old sidecar without any of these goes, so that opening the file later does not bring back
// surveys the table no longer has.
bool saveSidecar(Workspace& ws, const std::string& areaPath)
{
    const std::string path = SurveySidecarPath(areaPath);
    const TLanAFO& names = ws.area.CurrentArea;
    std::vector<std::string> notes;
    if (!names.S_Lan.empty())
        notes.push_back(NamesKey + names.S_Lan + ";" + names.S_Afo);
    if (ws.hooks.estimateNote)
        if (const std::optional<std::string> estimate = ws.hooks.estimateNote())
            notes.push_back(*estimate);
    if (WriteSurveyFile(path, TableSurveys(ws.surveys), notes))
        return true;
    ws.host.showMessage("Området sparades, men inventeringarna kunde inte sparas i " + path + ".", SurveyMessageCaption);
    return false;
}

// The sidecar's surveys, as the user's own; none when there is no sidecar or it is unreadable
// (which is told and set aside, and the area opens all the same).
std::vector<PopulationSurvey> readSidecar(Workspace& ws, const std::string& areaPath, std::vector<std::string>& notes)
{
    const std::string path = SurveySidecarPath(areaPath);
    std::vector<PopulationSurvey> surveys;
    std::string error;
    if (ReadSurveyFile(path, surveys, error, &notes) == SurveyFileResult::Unreadable)
        TellUnreadableSurveyFile(ws, path, error);
    return surveys;
}

// The whole names of the sidecar's note, when they are the header's names in full: the label
// and the chosen entry read as after the import.
void takeWholeNames(Workspace& ws, const std::vector<std::string>& notes)
{
    const AreaHeaderRecord& h = ws.area.AreaHeader;
    for (const std::string& note : notes) {
        if (note.rfind(NamesKey, 0) != 0)
            continue;
        const std::size_t at = note.find(';', std::char_traits<char>::length(NamesKey));
        if (at == std::string::npos)
            continue;
        const std::string county = note.substr(std::char_traits<char>::length(NamesKey),
                                               at - std::char_traits<char>::length(NamesKey));
        const std::string area = note.substr(at + 1);
        if (county.rfind(h.CountyName, 0) != 0 || area.rfind(h.AreaName, 0) != 0)
            continue;
        ws.area.CurrentArea.S_Lan = county;
        ws.area.CurrentArea.S_Afo = area;
        ws.view.label(LabelId::LOmrade) = area == "Län" ? "Område: " + county : "Område: " + area + ", " + county;
    }
}

} // namespace

AreaFileState AreaFileStateOf(Workspace& ws)
{
    return {ws.model,  ws.hunt, ws.targets, ws.calibration, ws.area.AreaHeader, ws.savedPositions,
            ws.area.AreaYears};
}

bool SaveAreaFileOf(Workspace& ws, const std::string& path)
{
    storetrkvalues(ws);
    const std::int32_t b = ws.area.StartYearIndex;
    if (b >= 0 && static_cast<std::size_t>(b) < ws.area.AreaYears.size()) {
        TStatistics& start = ws.area.AreaYears[static_cast<std::size_t>(b)];
        start.StartDens = ws.controls[ControlId::Trk_density] / 10.0;
        start.CC = ws.controls[ControlId::Trk_barkraftovrig];
        // The trend in force goes with them: opening the file puts this record's calibration
        // back into the controls and takes the trend from here.
        start.CCSlope = ws.calibration.CapacityTrend;
    }
    if (!SaveAreaFile(path, AreaFileStateOf(ws), ws.host))
        return false;
    RememberAreaFile(ws, path);
    return saveSidecar(ws, path);
}

void RefreshAreaDisplay(Workspace& ws)
{
    showAreaName(ws);
    showObservations(ws);
    takeSettings(ws);
    averages(ws);
    statisticsGrid(ws);
    showAreaPage(ws);
    startYearList(ws);
    Cleargraph(ws);
    ShowPredatorRecord(ws);
}

bool OpenAreaFile(Workspace& ws, const std::string& path)
{
    // Read whole or not at all: a bad file leaves the session as it was, AreaLoaded included.
    if (!ReadAreaFile(path, AreaFileStateOf(ws), ws.host))
        return false;
    // The start year the area was saved with; the refresh below selects the first entry.
    const std::int32_t savedStartYear = ws.savedPositions[SavedStartYearEntry];
    ws.model.AreaLoaded = true;
    MainWindowState& v = ws.view;
    v.menuItem(MenuId::mnu_sparaomrade).enabled = true;

    ws.model.Initialising = true;
    ChartState& estimation = v.chart(ChartId::Chart5);
    if (estimation.series.size() > 3) {
        estimation.series[3].active = true;
        ++estimation.revision;
    }
    Restoretrkvalues(ws);

    RefreshAreaDisplay(ws);

    ws.model.Initialising = false;
    EnableAreaControls(ws, true);
    v.ShowFitOnChart = true;
    const AreaHeaderRecord& header = ws.area.AreaHeader;
    std::vector<std::string> notes;
    TakeFileSurveys(ws, header.CountyCode, header.AreaNumber, readSidecar(ws, path, notes));
    takeWholeNames(ws, notes);
    // The likelihood estimate saved with the area belongs to it again before the replay starts.
    if (ws.hooks.takeEstimateNote)
        for (const std::string& note : notes)
            ws.hooks.takeEstimateNote(note);

    trk_ungskogChange(ws);

    // The replay starts from the start year whose record carries the saved calibration.
    const bool known = savedStartYear >= 0 && static_cast<std::size_t>(savedStartYear) < ws.area.StartYears.size();
    ws.controls.set(ControlId::Combo_Startyear, known ? savedStartYear : 0);
    ws.area.AreaFromFile = true;
    Combo_StartyearChange(ws, StartYearSender::OpenAreaFile);
    ws.area.AreaFromFile = false;

    ws.timers.setEnabled(ws.replayTimer, true);
    RememberAreaFile(ws, path);
    return true;
}

void SparaOmradeClick(Workspace& ws)
{
    FileDialogRequest request = SaveDialog;
    request.folder = ws.paths.Currentomr;
    const std::optional<std::string> path = ws.host.chooseSaveFile(request);
    if (path)
        SaveAreaFileOf(ws, *path);
    ws.paths.Currentomr = path ? FolderOf(*path) : std::string();
}

void OppnaOmradeClick(Workspace& ws)
{
    FileDialogRequest request = OpenDialog;
    request.folder = ws.paths.Currentomr;
    if (const std::optional<std::string> path = ws.host.chooseOpenFile(request))
        OpenAreaFile(ws, *path);
}

} // namespace ravik
