/*
 * Sets up the main window in two steps. FormCreate fills the fixed titles of the evaluation and
 * area grids and builds the initial goals grid. FormShow runs once the window appears: it draws
 * the rate charts, prepares the folders and guidance flags, and sets the caption. It then calls
 * the optional hooks, Initiate and the welcome timer. view.Activated is false during FormShow
 * until the caption is set, and ApplicationException reads it to close the program without asking.
 * FirstStart repeats the folder, flag and Initiate steps without any window work.
 */
#include "app/session/FormShow.h"

#include "app/model/Initiate.h"
#include "app/model/ParameterControls.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "app/view/RateCharts.h"
#include "core/NumberFormat.h"
#include "hunt/GoalsTable.h"
#include "storage/InfoFlags.h"

namespace ravik {

namespace {

// The row titles and column titles of the evaluation table; its values come with each season.
void setUpEvaluationTable(TextGrid& g)
{
    // Column 0 holds the row titles, so the four column titles start at column 1 of row 0.
    constexpr const char* Columns[] = {"Tjur", "Ko/Kviga", "Kalv", "Totalt"};
    for (int c = 0; c < 4; ++c)
        g.setCell(c + 1, 0, Columns[c]);
    constexpr const char* Rows[] = {"Fällda djur",
                                    "Procent utnyttjade skottillfällen",
                                    "Procent lovliga skottillfällen",
                                    "Procent fällda djur av målsättning",
                                    "Måluppfyllelse efter första veckan",
                                    "Slaktvikt (genomsnitt)",
                                    "Medelålder i avskjutning",
                                    "Medelålder i vinterstam",
                                    "Trafik + annan dödlighet (antal djur)",
                                    "Jaktens andel av total dödlighet"};
    // Row 0 holds the column titles, so the ten row titles start at row 1.
    for (int r = 0; r < 10; ++r)
        g.setCell(0, r + 1, Rows[r]);
}

// The titles of the area statistics; their values come with an area.
void setUpAreaGrid(TextGrid& g)
{
    constexpr const char* Left[] = {"Årlig avskjutning",
                                    "Reproduktion (kalv/hondjur)",
                                    "Könskvot kalvar (hona:hane)",
                                    "Andel kalv i avskjutning (%)",
                                    "Tjur enl. älgobs (%)",
                                    "Slaktvikt tjur (kg)"};
    constexpr const char* Right[] = {"Slaktvikt hondjur (kg)", "Slaktvikt tjurkalv (kg)", "Slaktvikt kvigkalv (kg)",
                                     "Andel ungskog (%)",      "Andel skogsmark (%)",     "Jaktareal (1000 ha)"};
    // Each of the six rows gets one title in column 0 and another in column 2.
    for (int r = 0; r < 6; ++r) {
        g.setCell(0, r, Left[r]);
        g.setCell(2, r, Right[r]);
    }
}

} // namespace

std::string WindowCaption(const std::string& version)
{
    return "Ravik AI Tulmo  " + version + " - Strategiskt och Operativt beslutsstöd i älgförvaltning";
}

void FormCreate(Workspace& ws)
{
    MainWindowState& v = ws.view;
    ws.model.HuntMode = true;
    v.targetsSelection = {};
    setUpEvaluationTable(v.evaluationGrid);
    setUpAreaGrid(v.areaGrid);
    // The goals grid is built with the view's decimal separator, which therefore has to be set
    // before FormCreate runs.
    ws.goals.GoalsGrid = initialGoalsGrid(v.decimalSeparator);
}

void FormShow(Workspace& ws, const FolderEnvironment& environment, const std::string& version)
{
    MainWindowState& v = ws.view;
    // Until Activated is set again below, an error raised by the charts, the folders or the flags
    // makes ApplicationException close the program at once.
    v.Activated = false;

    // The rate charts on their dark grey.
    Fekgraph(ws);
    Slaktgraf(ws);
    Dodlighetgraf(ws);
    for (ChartId id : {ChartId::Chart3, ChartId::Chart6, ChartId::Chart4, ChartId::Chart10, ChartId::Chart7})
        v.chart(id).background = colours::DarkGrey;

    v.menuItem(MenuId::mnu_omrade).enabled = true;
    v.menuItem(MenuId::mnu_oppnaomrade).enabled = true;

    // Folders are set up before LoadInfoFlags, which reads through the paths this fills in.
    SetupFolders(ws.paths, ws.host, environment);
    ws.infoFlags = LoadInfoFlags(ws.paths);

    v.caption = WindowCaption(version);
    v.Activated = true;

    // Does nothing yet: the window's creation left HuntMode set.
    trk_ungskogChange(ws);
    // Each hook is optional, and a window without one skips that step. runstats is called with
    // year index 1.
    if (v.hooks.runstats)
        v.hooks.runstats(1);
    if (v.hooks.buildAreaMenu)
        v.hooks.buildAreaMenu();

    v.menuItem(MenuId::mnu_avancerat).enabled = true;
    // Initiate runs after the menus and the runstats hook, and the welcome timer starts only after
    // it.
    Initiate(ws);
    if (v.hooks.startWelcomeTimer)
        v.hooks.startWelcomeTimer();
}

void FirstStart(Workspace& ws, const FolderEnvironment& environment)
{
    // The same steps as FormShow, without any view state: folders, guidance flags, then Initiate.
    SetupFolders(ws.paths, ws.host, environment);
    ws.infoFlags = LoadInfoFlags(ws.paths);
    Initiate(ws);
}

} // namespace ravik
