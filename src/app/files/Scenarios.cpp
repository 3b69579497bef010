#include "app/files/Scenarios.h"

#include "app/files/FolderOf.h"
#include "app/model/ParameterControls.h"
#include "app/seasons/SeasonDriver.h"
#include "app/seasons/SeasonResume.h"
#include "app/state/Workspace.h"
#include "app/view/AgeCharts.h"
#include "app/view/RateCharts.h"
#include "core/NumberFormat.h"
#include "storage/ScenarioFile.h"

#include <algorithm>

namespace ravik {

namespace {

const FileDialogRequest SaveDialog{"Spara scenario till disk", "", "Scenariofil|*.scn", "scn", true};
const FileDialogRequest LoadDialog{"Ladda scenario till disk", "", "Scenariofil|*.scn", "scn", false};

// Steps 4 to 7: the age pyramids on symmetric axes of at least ±5, the fecundity window's
// charts.
void redrawCharts(Workspace& ws)
{
    const ModelState& m = ws.model;
    ClearAgeCharts(ws);
    const double h = std::max({m.HarvestFemalesByAge[0], m.HarvestMalesByAge[0], m.HarvestFemalesByAge[1],
                               m.HarvestMalesByAge[1]});
    ws.ageCharts.harvestAxisMax = std::max(h + 5, 5.0);
    ws.ageCharts.harvestAxisMin = std::min(-(h + 5), -5.0);
    const double w = 0.6 * m.WinterCalves;
    ws.ageCharts.winterAxisMax = std::max(w, 5.0);
    ws.ageCharts.winterAxisMin = std::min(-w, -5.0);
    DrawAgeCharts(ws);
    Fekgraph(ws);
    Slaktgraf(ws);
    Dodlighetgraf(ws);
}

// Step 8: the loaded goals back into the column "Mål" of the goals table.
void showGoals(Workspace& ws)
{
    const TargetSet& t = ws.targets;
    const char sep = ws.view.decimalSeparator;
    GoalsGridTexts& g = ws.goals.GoalsGrid;
    g[1][1] = F4(t.GoalReproduction, 2, sep);
    g[1][2] = F4(t.GoalBullShare, 0, sep);
    g[1][3] = F4(t.GoalCapitalBulls, 0, sep);
    g[1][4] = F4(t.GoalCalfShare, 0, sep);
    g[1][5] = F4(t.GoalCowMeanAge, 1, sep);
    g[1][6] = F4(t.GoalUtilisation, 0, sep);
    g[1][7] = F4(t.GoalBrowsing, 0, sep);
}

} // namespace

bool SaveScenarioOf(Workspace& ws, const std::string& path)
{
    storetrkvalues(ws);
    return SaveScenarioFile(path, YearDataStateOf(ws), ws.host);
}

bool LoadScenario(Workspace& ws, const std::string& path)
{
    if (!LoadScenarioFile(path, YearDataStateOf(ws), ws.host)) {
        ws.host.showMessage(ScenarioLoadFailed, "Ravik");
        return false;
    }
    ws.paths.Currentscn = FolderOf(path);
    // The record holds no season count: its targets grid tells the season it was saved at, and
    // the session takes up hunting there, whatever season it had reached itself.
    const int season = RecordedSeason(ws);
    redrawCharts(ws);
    showGoals(ws);
    ResumeSeasonsAt(ws, season);
    ws.ScenarioLoaded = true;
    ws.view.activeSecondPage = SecondPage::MalOchRegler;
    ws.view.activeModelPage = ModelPage::Jaga;
    SpeedButton1Click(ws);
    ws.host.showMessage(ScenarioLoadedMessage, "Ravik");
    return true;
}

void SparaScenarioClick(Workspace& ws)
{
    FileDialogRequest request = SaveDialog;
    request.folder = ws.paths.Currentscn;
    const std::optional<std::string> path = ws.host.chooseSaveFile(request);
    if (path)
        SaveScenarioOf(ws, *path);
    ws.paths.Currentscn = path ? FolderOf(*path) : std::string();
}

void LaddaScenarioClick(Workspace& ws)
{
    FileDialogRequest request = LoadDialog;
    request.folder = ws.paths.Currentscn;
    if (const std::optional<std::string> path = ws.host.chooseOpenFile(request))
        LoadScenario(ws, *path);
}

} // namespace ravik
