/*
 * Drives the main window's handlers on a whole test workspace: start-up through FormCreate and
 * FormShow, advanced mode and large text, resizing, key and menu routing, the program-wide error
 * handler, page hints and the grid column width helpers. Most tests first run windowStart, so the
 * workspace holds a settled model run before anything is checked. Behaviour that leaves the window
 * goes through the function slots in view.hooks; the tests fill these with lambdas that record
 * calls, so both whether and in what order a handler fires can be checked. Mode changes are
 * checked by comparing VisibleState snapshots taken before and after.
 */
#include "app/session/FormShow.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace ravik;
using ravik::test::TestWorkspace;

namespace {

// The program's start-up as the window runs it, in temporary folders.
void windowStart(TestWorkspace& t)
{
    // All three folders point at the same temporary folder, so start-up reads and writes nothing
    // outside it.
    FolderEnvironment env;
    env.programFolder = t.dir.folder();
    env.documentsFolder = t.dir.folder();
    env.appDataFolder = t.dir.folder();
    FormCreate(t.ws);
    // The version string passed here is the one that appears in the window caption.
    FormShow(t.ws, env, "1.0.0.1");
    ASSERT_TRUE(t.ws.runUntilSettled());
}

// Everything the modes show, hide, enable and disable.
struct VisibleState
{
    std::array<WidgetState, LabelCount> labels;
    std::array<WidgetState, WidgetCount> widgets;
    std::array<WidgetState, ControlCount> controls;
    std::array<PageState, ModelPageCount> modelPages;
    std::array<PageState, SecondPageCount> secondPages;
    // Five flags per chart, in the order visibleState fills them: title, sub-foot, foot, visible,
    // enabled.
    std::vector<std::array<bool, 5>> charts;
    bool operator==(const VisibleState&) const = default;
};

VisibleState visibleState(const Workspace& ws)
{
    const MainWindowState& v = ws.view;
    // The chart list starts empty and gets one entry per chart, in the view's order.
    VisibleState s{v.labelStates, v.widgets, v.controlStates, v.modelPages, v.secondPages, {}};
    for (const ChartState& c : v.charts)
        s.charts.push_back({c.titleVisible, c.subFootVisible, c.footVisible, c.visible, c.enabled});
    return s;
}

double sum(const AgeArray& a)
{
    return std::accumulate(a.begin(), a.end(), 0.0);
}

} // namespace

// The hooks record their calls, so the test can check that start-up runs Runstats(1), then builds
// the area menu, then starts the welcome timer, in that order.
TEST(Window, StartUpSetsTheCaptionAndRunsTheModel)
{
    TestWorkspace t;
    std::vector<std::string> calls;
    t.ws.view.hooks.runstats = [&](int i) { calls.push_back("runstats " + std::to_string(i)); };
    t.ws.view.hooks.buildAreaMenu = [&] { calls.push_back("area menu"); };
    t.ws.view.hooks.startWelcomeTimer = [&] { calls.push_back("welcome"); };
    windowStart(t);
    const MainWindowState& v = t.ws.view;
    EXPECT_EQ(v.caption, "Ravik AI Tulmo  1.0.0.1 - Strategiskt och Operativt beslutsstöd i älgförvaltning");
    EXPECT_TRUE(v.Activated);
    EXPECT_EQ(calls, (std::vector<std::string>{"runstats 1", "area menu", "welcome"}));
    for (MenuId id : {MenuId::mnu_omrade, MenuId::mnu_oppnaomrade, MenuId::mnu_avancerat})
        EXPECT_TRUE(v.menuItem(id).enabled);
    EXPECT_FALSE(v.menuItem(MenuId::mnu_sparaomrade).enabled);
    EXPECT_FALSE(t.ws.model.HuntMode);
    EXPECT_TRUE(t.ws.model.RunFinished);
    EXPECT_EQ(v.label(LabelId::LOmrade), "Område: Inget område är valt");
    // Numbers are shown with a decimal comma.
    EXPECT_EQ(v.label(LabelId::LDensityset), "Vinterstam: 8,0 per 1000 ha");
    EXPECT_EQ(v.summaryGrid.cell(1, 5), "Jaktareal (250 kHa): 8,0");
    EXPECT_EQ(v.chart(ChartId::Chart1).series[1].points.size(), 20u);
    EXPECT_EQ(v.chart(ChartId::Chart6).series[0].points.size(), 21u);
    EXPECT_EQ(v.chart(ChartId::Chart6).background, colours::DarkGrey);
    EXPECT_TRUE(t.host.messages().empty());
}

TEST(Window, AdvancedModeTwiceRestoresTheNormalModeExactly)
{
    TestWorkspace t;
    windowStart(t);
    const VisibleState normal = visibleState(t.ws);
    // A workspace that never ran start-up serves as the reference for normal mode.
    EXPECT_EQ(normal, visibleState(TestWorkspace{}.ws)) << "the window starts in normal mode";

    // FormKeyDown returns true when the window handles the key itself; F8 toggles advanced mode.
    ASSERT_TRUE(FormKeyDown(t.ws, Key::F8, false));
    EXPECT_TRUE(MenuItemChecked(t.ws, MenuId::mnu_avancerat));
    const MainWindowState& v = t.ws.view;
    for (ModelPage p : {ModelPage::Markanvandning, ModelPage::Reproduktion, ModelPage::Slaktvikt,
                        ModelPage::AnnanDodlighet, ModelPage::Rovdjur})
        EXPECT_TRUE(v.page(p).tabVisible);
    EXPECT_TRUE(v.page(SecondPage::TeoriOchStrategi).tabVisible);
    for (ControlId id : {ControlId::Trk_Slaktviktko, ControlId::trk_slaktvikttjur, ControlId::trk_sexratio,
                         ControlId::trk_korisk, ControlId::chk_save, ControlId::chk_stats, ControlId::chk_biodata,
                         ControlId::chk_kvotering, ControlId::Combo_Startyear})
        EXPECT_TRUE(v.control(id).visible) << Controls::info(id).name;
    for (WidgetId id : {WidgetId::GroupKvalitet, WidgetId::PanelMarkanvandning, WidgetId::Spin_density,
                        WidgetId::Spin_algbonitet, WidgetId::LStartar, WidgetId::PanelSlaktvikt})
        EXPECT_TRUE(v.widget(id).visible) << widgetName(id);
    EXPECT_TRUE(v.widget(WidgetId::PanelDodlighet).enabled);
    EXPECT_TRUE(v.chart(ChartId::Chart6).enabled);
    EXPECT_TRUE(v.chart(ChartId::Chart6).titleVisible);
    EXPECT_TRUE(v.chart(ChartId::Chart3).footVisible);
    EXPECT_NE(visibleState(t.ws), normal);

    // The person changes the boxes the mode governs, then leaves the mode.
    t.ws.controls.userSet(ControlId::chk_save, 1);
    t.ws.controls.userSet(ControlId::chk_biodata, 1);
    t.ws.controls.userSet(ControlId::chk_kvotering, 0);
    ASSERT_TRUE(FormKeyDown(t.ws, Key::F8, false));
    EXPECT_FALSE(MenuItemChecked(t.ws, MenuId::mnu_avancerat));
    EXPECT_EQ(visibleState(t.ws), normal);
    EXPECT_EQ(t.ws.controls[ControlId::chk_save], 0);
    EXPECT_EQ(t.ws.controls[ControlId::chk_biodata], 0);
    EXPECT_EQ(t.ws.controls[ControlId::chk_kvotering], 1);
}

TEST(Window, LeavingAdvancedModeLeavesAPageWhoseTabItHides)
{
    TestWorkspace t;
    windowStart(t);
    std::vector<std::pair<ModelPage, ModelPage>> switches;
    t.ws.view.hooks.modelPageChanged = [&](ModelPage from, ModelPage to) { switches.push_back({from, to}); };

    // Hidden tabs cannot be chosen.
    SelectModelPage(t.ws, ModelPage::Reproduktion);
    SelectSecondPage(t.ws, SecondPage::TeoriOchStrategi);
    EXPECT_EQ(t.ws.view.activeModelPage, ModelPage::Jaga);
    EXPECT_EQ(t.ws.view.activeSecondPage, SecondPage::Omrade);

    mnu_avanceratClick(t.ws);
    SelectModelPage(t.ws, ModelPage::Reproduktion);
    SelectSecondPage(t.ws, SecondPage::TeoriOchStrategi);
    // Leaving the mode hides the tabs that were just chosen and falls back to Jaga and Omrade; the
    // hook sees exactly the switch there and back.
    mnu_avanceratClick(t.ws);
    EXPECT_EQ(t.ws.view.activeModelPage, ModelPage::Jaga);
    EXPECT_EQ(t.ws.view.activeSecondPage, SecondPage::Omrade);
    using P = std::pair<ModelPage, ModelPage>;
    EXPECT_EQ(switches, (std::vector<P>{{ModelPage::Jaga, ModelPage::Reproduktion},
                                        {ModelPage::Reproduktion, ModelPage::Jaga}}));
}

TEST(Window, LargeTextAndResizing)
{
    TestWorkspace t;
    MainWindowState& v = t.ws.view;
    // F2 toggles large text, which sets the six font sizes; a second toggle through the menu
    // returns them to 13, with 0 for the last.
    ASSERT_TRUE(FormKeyDown(t.ws, Key::F2, false));
    EXPECT_TRUE(MenuItemChecked(t.ws, MenuId::mnu_stortext));
    EXPECT_EQ(v.fonts, (WindowFonts{15, 17, 16, 17, 14, 15}));
    MenuClick(t.ws, MenuId::mnu_stortext);
    EXPECT_EQ(v.fonts, (WindowFonts{13, 13, 13, 13, 13, 0}));

    // Designed size with tabs 26 pixels high: pages of 363 pixels, a goals table of 199, rows
    // of 24, a font of 13.
    MenuClick(t.ws, MenuId::mnu_stortext);
    FormResize(t.ws, 1105, 779, 26);
    EXPECT_EQ(v.layout, (WindowLayout{1105, 779, 552, 276, 389, 552, 363, 199, 13}));
    EXPECT_EQ(v.fonts.window, 15) << "the large text stays above the size-derived height";
    EXPECT_EQ(v.fonts.chart5Axis, 17) << "the year charts keep theirs";
    EXPECT_EQ(v.chart(ChartId::Chart1).footPixelSize, 15);

    // A maximised window's text is larger than 15: the large text is larger still, and without it
    // the text is the size's again.
    FormResize(t.ws, 1920, 1160, 26);
    EXPECT_EQ(v.fonts.window, 22);
    MenuClick(t.ws, MenuId::mnu_stortext);
    EXPECT_EQ(v.fonts.window, 20);

    // The left diagram panel never gets narrower than 533 pixels; the text shrinks with the
    // window but stays readable; it grows with it.
    FormResize(t.ws, MinimumClientWidth, MinimumClientHeight, 22);
    EXPECT_EQ(v.layout.leftPanelWidth, 533);
    EXPECT_EQ(v.layout.ageChartWidth, 266);
    EXPECT_EQ(v.fonts.window, 11);
    FormResize(t.ws, 420, 420, 22);
    EXPECT_EQ(v.layout.leftPanelWidth, 533);
    EXPECT_EQ(v.fonts.window, 9);
    FormResize(t.ws, 1920, 1160, 26);
    EXPECT_EQ(v.layout.leftPanelWidth, 960);
    EXPECT_EQ(v.fonts.window, 20);
}

TEST(Window, KeysReachTheWindowFirst)
{
    TestWorkspace t;
    windowStart(t);
    MainWindowState& v = t.ws.view;

    // Without the season buttons the arrows stay with the focused control.
    v.hooks.nextSeason = nullptr;
    v.hooks.previousSeason = nullptr;
    EXPECT_FALSE(FormKeyDown(t.ws, Key::Right, false));
    EXPECT_FALSE(FormKeyDown(t.ws, Key::Left, false));
    EXPECT_FALSE(FormKeyDown(t.ws, Key::Other, false));

    std::vector<std::string> calls;
    v.hooks.nextSeason = [&] { calls.push_back("next"); };
    v.hooks.previousSeason = [&] { calls.push_back("previous"); };
    v.hooks.popGraph = [&] { calls.push_back("popgraph"); };
    v.hooks.uploadCalibration = [&] { calls.push_back("upload"); };
    v.hooks.showHelp = [&] { calls.push_back("help"); };
    // Right and F5 both go to the next season, Left to the previous one, F9 to popGraph and F1 to
    // help.
    for (Key k : {Key::Right, Key::F5, Key::Left, Key::F9, Key::F1})
        EXPECT_TRUE(FormKeyDown(t.ws, k, false));
    // R alone is not handled; R with the flag set calls uploadCalibration.
    EXPECT_FALSE(FormKeyDown(t.ws, Key::R, false));
    EXPECT_TRUE(FormKeyDown(t.ws, Key::R, true));
    EXPECT_EQ(calls, (std::vector<std::string>{"next", "next", "previous", "popgraph", "help", "upload"}));
    EXPECT_TRUE(v.ShowFitOnChart);

    // A disabled season button takes no key.
    v.widget(WidgetId::SpeedButton1).enabled = false;
    EXPECT_FALSE(FormKeyDown(t.ws, Key::Right, false));

    // F11 shows and hides the two expert boxes of the page "Område".
    EXPECT_FALSE(v.control(ControlId::chk_simbonitet).visible);
    FormKeyDown(t.ws, Key::F11, false);
    EXPECT_TRUE(v.control(ControlId::chk_simbonitet).visible);
    EXPECT_TRUE(v.control(ControlId::chk_trimming).visible);
    FormKeyDown(t.ws, Key::F11, false);
    EXPECT_FALSE(v.control(ControlId::chk_trimming).visible);
}

TEST(Window, MenuItemsActOnlyWhenTheirSubsystemIsThere)
{
    TestWorkspace t;
    windowStart(t);
    MainWindowState& v = t.ws.view;
    for (MenuId id : {MenuId::mnu_avancerat, MenuId::mnu_aterstall, MenuId::mnu_stortext, MenuId::mnu_avsluta,
                      MenuId::mnu_arkiv, MenuId::mnu_omrade, MenuId::mnu_demografi, MenuId::mnu_hjalp, MenuId::mnu_om,
                      MenuId::mnu_oppnaomrade, MenuId::mnu_sparademografi, MenuId::mnu_laddascenario,
                      MenuId::mnu_sparascenario})
        EXPECT_TRUE(MenuItemAvailable(t.ws, id)) << v.menuItem(id).caption;
    // "Spara område" waits for an area.
    EXPECT_FALSE(MenuItemAvailable(t.ws, MenuId::mnu_sparaomrade));

    // A radio item of "Visa" checks itself and unchecks its group once it has a view.
    int shown = 0;
    // Menu actions are stored by the numeric value of their MenuId.
    v.hooks.menuActions[static_cast<std::size_t>(MenuId::mnu_demografi)] = [&] { ++shown; };
    MenuClick(t.ws, MenuId::mnu_demografi);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(MenuItemChecked(t.ws, MenuId::mnu_demografi));
    EXPECT_FALSE(MenuItemChecked(t.ws, MenuId::mnu_reproduktion));
    EXPECT_TRUE(MenuItemChecked(t.ws, MenuId::mnu_tathet)) << "the other group is left alone";
    // "Foder och älgbonitet" waits for an area even with a view.
    v.hooks.menuActions[static_cast<std::size_t>(MenuId::mnu_foder)] = [&] { ++shown; };
    // Without an area the foder item does not act, so the counter stays at 1.
    MenuClick(t.ws, MenuId::mnu_foder);
    EXPECT_EQ(shown, 1);

    // "Återställ Ravik" leaves advanced mode and starts again from the initial population.
    mnu_avanceratClick(t.ws);
    MenuClick(t.ws, MenuId::mnu_aterstall);
    EXPECT_FALSE(t.ws.AdvancedMode);
    EXPECT_FALSE(v.page(ModelPage::Rovdjur).tabVisible);
    // 17328 is the sum of the winter female population after the reset, the same total as in the
    // reset case of the error test.
    EXPECT_DOUBLE_EQ(sum(t.ws.model.WinterFemales), 17328.0);

    EXPECT_FALSE(t.host.closed());
    MenuClick(t.ws, MenuId::mnu_avsluta);
    EXPECT_TRUE(t.host.closed());
}

TEST(Window, ProgramWideErrorMessage)
{
    const std::string prefix = "Något blev fel! Kontakta mig gärna så jag kan förbättra programmet. ";
    struct Case
    {
        const char* name;
        bool activated;
        std::string message;
        Answer answer;
        bool asks;
        bool closes;
        bool resets;
    };
    // The grid index message is swallowed without a question; other messages ask, Ignore resets
    // and Abort closes; before the window is activated the program closes without asking.
    const Case cases[] = {
        {"grid index", true, "Grid index out of range", Answer::Ignore, false, false, false},
        {"ignore resets", true, "Åtkomstfel", Answer::Ignore, true, false, true},
        {"abort closes", true, "Åtkomstfel", Answer::Abort, true, true, false},
        {"before start-up", false, "Åtkomstfel", Answer::Ignore, false, true, false},
    };
    for (const Case& c : cases) {
        TestWorkspace t;
        windowStart(t);
        t.ws.view.Activated = c.activated;
        mnu_avanceratClick(t.ws);
        // The moved density bar leaves a model run pending, which a reset must replace.
        t.ws.controls.userSet(ControlId::Trk_density, 120); // a run in progress
        t.ws.timers.setEnabled(t.ws.recoveryTimer, true);
        const int steps = t.ws.model.StepCount;
        t.host.queueAnswer(c.answer);

        ApplicationException(t.ws, c.message);

        // Every case stops the recovery timer; only a reset starts the run timer again.
        EXPECT_EQ(t.ws.timers.enabled(t.ws.recoveryTimer), false) << c.name;
        EXPECT_EQ(t.ws.timers.enabled(t.ws.runTimer), c.resets) << c.name << ": only a reset starts a run";
        ASSERT_EQ(t.host.questions().size(), c.asks ? 1u : 0u) << c.name;
        if (c.asks) {
            EXPECT_EQ(t.host.questions()[0].text, prefix + c.message);
            EXPECT_EQ(t.host.questions()[0].caption, "Ravik");
        }
        EXPECT_EQ(t.host.closed(), c.closes) << c.name;
        // A reset also leaves advanced mode and puts the density bar back to 80; without a reset
        // the model takes no further step.
        EXPECT_EQ(t.ws.AdvancedMode, !c.resets) << c.name;
        if (c.resets) {
            EXPECT_DOUBLE_EQ(sum(t.ws.model.WinterFemales), 17328.0);
            EXPECT_EQ(t.ws.controls[ControlId::Trk_density], 80);
        } else {
            EXPECT_EQ(t.ws.model.StepCount, steps) << c.name;
        }
    }
}

TEST(Window, PagesShowTheirHintWhileAHuntDisablesThem)
{
    TestWorkspace t;
    ShowDisabledPageHints(t.ws, true);
    const MainWindowState& v = t.ws.view;
    const std::string hint = "Kontrollerna är inaktiverade då jakt pågår. Återställ jakten för att aktivera.";
    // Three model pages and both second pages get the full hint, Reproduktion gets a partial one,
    // and Jaga and Rovdjur get none.
    for (ModelPage p : {ModelPage::Markanvandning, ModelPage::Slaktvikt, ModelPage::AnnanDodlighet})
        EXPECT_EQ(v.page(p).hint, hint);
    EXPECT_EQ(v.page(ModelPage::Reproduktion).hint,
              "Vissa kontroller är inaktiverade då jakt pågår. Återställ jakten för att aktivera.");
    EXPECT_EQ(v.page(SecondPage::TeoriOchStrategi).hint, hint);
    EXPECT_EQ(v.page(SecondPage::Omrade).hint, hint);
    EXPECT_EQ(v.page(ModelPage::Jaga).hint, "");
    EXPECT_EQ(v.page(ModelPage::Rovdjur).hint, "");
    ShowDisabledPageHints(t.ws, false);
    for (const PageState& p : v.modelPages)
        EXPECT_EQ(p.hint, "");
}

TEST(Window, GridColumnsSpreadInFixedProportions)
{
    // Worked example: 500 pixels for StringGrid2 give 150 to the first column and 50 to each of
    // the other seven. In the Stringgrid5 case the spare pixel of 401 goes to the last column.
    EXPECT_EQ(gridColumnWidths(WidgetId::StringGrid2, 500), (std::vector<int>{150, 50, 50, 50, 50, 50, 50, 50}));
    EXPECT_EQ(gridColumnWidths(WidgetId::Stringgrid5, 401), (std::vector<int>{160, 40, 40, 161}));
    EXPECT_EQ(gridColumnWidths(WidgetId::StringGrid3, 400), (std::vector<int>{160, 60, 180}));
    // 100 / 8 gives 12 per column, and the remainder of 4 is added to the last one, giving 16.
    EXPECT_EQ(spreadEvenly(100, 8), (std::vector<int>{12, 12, 12, 12, 12, 12, 12, 16}));
}

// The goals grid's columns with large text: room is moved to the columns whose texts need it,
// and where the texts together need more than the grid has, only the longest are cut.
TEST(Window, GridColumnsMakeRoomForTheirTexts)
{
    struct Case
    {
        const char* what;
        std::vector<int> designed;
        std::vector<int> needed;
        std::vector<int> expected;
    };
    // "too little room": 548 pixels are designed but 569 are needed, so the two short columns get
    // their 40 and 58, and the two longest share the remaining 450 at 225 each. In the last short
    // case the 5 needed is met, and the other 25 are split 12 and 13.
    const Case cases[] = {
        {"every text fits", {160, 40, 40, 160}, {150, 30, 35, 100}, {160, 40, 40, 160}},
        {"one short column, one with room", {200, 50, 50, 200}, {150, 30, 60, 100}, {197, 48, 60, 195}},
        {"room taken in proportion", {200, 55, 55, 200}, {180, 40, 80, 150}, {194, 50, 80, 186}},
        {"rounding: widths add up", {100, 100, 100}, {101, 0, 0}, {101, 99, 100}},
        {"too little room: the longest share the rest", {219, 54, 54, 221}, {242, 40, 58, 229}, {225, 40, 58, 225}},
        {"too little even for the short ones", {10, 10, 10}, {30, 20, 5}, {12, 13, 5}},
        {"nothing needed", {30, 30}, {0, 0}, {30, 30}},
    };
    // Besides the exact widths, every case must keep the total width as designed.
    for (const Case& c : cases) {
        const std::vector<int> widths = fitColumnWidths(c.designed, c.needed);
        EXPECT_EQ(widths, c.expected) << c.what;
        int designed = 0;
        int got = 0;
        for (std::size_t i = 0; i < c.designed.size(); ++i) {
            designed += c.designed[i];
            got += widths[i];
        }
        EXPECT_EQ(got, designed) << c.what;
    }
}
