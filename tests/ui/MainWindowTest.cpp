/*
 * Tests the main window against the core's workspace through WindowFixture: the caption and normal
 * mode, sliders, check boxes, bar charts and up-down buttons feeding the model, the advanced mode
 * toggled by F8, the error hook, keyboard routing and large text. Most edits go in as simulated
 * mouse or key clicks, and settle() is awaited after edits that start a model run, before labels
 * are checked. Where a test replaces a hook in view(), it calls window->render() so the window
 * takes up the new behaviour.
 */
#include "WindowFixture.h"

#include "app/model/BarEditors.h"
#include "app/state/Workspace.h"
#include "ui/ChartView.h"
#include "ui/RavikApplication.h"
#include "ui/TextGridView.h"
#include "ui/UpDownButtons.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

using namespace ravik;
using ravik::ui::ChartView;
using ravik::ui::test::waitFor;
using ravik::ui::test::WindowFixture;

// An empty fixture so that these tests share one name.
class MainWindowView : public WindowFixture
{
};

namespace {

// What a person can see of every widget the core governs, and the tabs.
std::vector<bool> seen(const ravik::ui::MainWindow& w)
{
    // Each existing widget adds two entries, its visibility relative to the window and its enabled
    // state, and each tab adds one. Ids without a widget add nothing, so two snapshots compare
    // element by element.
    std::vector<bool> s;
    auto add = [&](QWidget* x) {
        if (x) {
            s.push_back(x->isVisibleTo(const_cast<ravik::ui::MainWindow*>(&w)));
            s.push_back(x->isEnabled());
        }
    };
    for (int i = 0; i < LabelCount; ++i)
        add(w.label(static_cast<LabelId>(i)));
    for (int i = 0; i < WidgetCount; ++i)
        add(w.widget(static_cast<WidgetId>(i)));
    for (int i = 0; i < ControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        add(w.slider(id));
        add(w.upDown(id));
        add(w.checkBox(id));
    }
    for (QTabWidget* tabs : {w.modelPages(), w.secondPages()})
        for (int i = 0; i < tabs->count(); ++i)
            s.push_back(tabs->isTabVisible(i));
    return s;
}

} // namespace

TEST_F(MainWindowView, StartsInNormalModeWithItsCaption)
{
    EXPECT_EQ(window->windowTitle().toStdString(),
              "Ravik AI Tulmo  1.0.0.1 - Strategiskt och Operativt beslutsstöd i älgförvaltning");
    EXPECT_TRUE(window->modelPages()->isTabVisible(0));
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(window->modelPages()->isTabVisible(i)) << i;
    EXPECT_FALSE(window->secondPages()->isTabVisible(1));
    EXPECT_EQ(window->modelPages()->tabText(1).toStdString(), "Markanvändning");
    EXPECT_TRUE(window->action(MenuId::mnu_avancerat)->isEnabled());
    EXPECT_FALSE(window->action(MenuId::mnu_sparaomrade)->isEnabled());
    for (MenuId id : {MenuId::mnu_oppnaomrade, MenuId::mnu_sparademografi, MenuId::mnu_laddascenario,
                      MenuId::mnu_sparascenario})
        EXPECT_TRUE(window->action(id)->isEnabled()) << window->action(id)->text().toStdString();
    // The default slider position 80 shows as 8,0, with a comma as the decimal separator.
    EXPECT_EQ(window->label(LabelId::LDensityset)->text().toStdString(), "Vinterstam: 8,0 per 1000 ha");
    EXPECT_TRUE(t.host.messages().empty());
}

TEST_F(MainWindowView, MovingATrackBarChangesTheLabelsAfterTheRun)
{
    QSlider* density = window->slider(ControlId::Trk_density);
    ASSERT_NE(density, nullptr);
    // Slider positions are tenths of the density: 150 shows as 15,0 once the run finishes.
    density->setValue(150);
    EXPECT_EQ(t.ws.controls[ControlId::Trk_density], 150);
    ASSERT_TRUE(settle());
    EXPECT_EQ(window->label(LabelId::LDensityset)->text().toStdString(), "Vinterstam: 15,0 per 1000 ha");
    auto* summary = qobject_cast<ravik::ui::TextGridView*>(window->widget(WidgetId::StringGrid1));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->item(5, 1)->text().toStdString(), "Jaktareal (250 kHa): 15,0");

    // The window mirrors a position the core sets, without firing the handler again.
    const int steps = t.ws.model.StepCount;
    // Setting the control in the core moves the slider. One run counts 4000 steps, so exactly 4000
    // more steps means the change did not re-enter the slider's handler and start a second run.
    window->dispatch([&] { t.ws.controls.set(ControlId::Trk_density, 90); });
    EXPECT_EQ(density->value(), 90);
    ASSERT_TRUE(settle());
    EXPECT_EQ(t.ws.model.StepCount, steps + 4000) << "one run, not two";
}

TEST_F(MainWindowView, AdvancedModeTwiceRestoresTheNormalMode)
{
    // A snapshot of normal mode; the second F8 must bring back exactly this.
    const std::vector<bool> normal = seen(*window);
    QTest::keyClick(window.get(), Qt::Key_F8);
    EXPECT_TRUE(t.ws.AdvancedMode);
    EXPECT_TRUE(window->action(MenuId::mnu_avancerat)->isChecked());
    EXPECT_TRUE(window->modelPages()->isTabVisible(2));
    EXPECT_TRUE(window->checkBox(ControlId::chk_save)->isVisibleTo(window.get()));
    EXPECT_NE(seen(*window), normal);

    // Leaving advanced mode must undo these changes: save and biodata unticked, kvotering ticked,
    // and the first page shown.
    window->checkBox(ControlId::chk_save)->setChecked(true);
    window->checkBox(ControlId::chk_biodata)->setChecked(true);
    window->checkBox(ControlId::chk_kvotering)->setChecked(false);
    window->modelPages()->setCurrentIndex(2);
    EXPECT_EQ(view().activeModelPage, ModelPage::Reproduktion);

    QTest::keyClick(window.get(), Qt::Key_F8);
    EXPECT_FALSE(t.ws.AdvancedMode);
    EXPECT_EQ(seen(*window), normal);
    EXPECT_FALSE(window->checkBox(ControlId::chk_save)->isChecked());
    EXPECT_FALSE(window->checkBox(ControlId::chk_biodata)->isChecked());
    EXPECT_TRUE(window->checkBox(ControlId::chk_kvotering)->isChecked());
    EXPECT_EQ(window->modelPages()->currentIndex(), 0);
}

TEST_F(MainWindowView, ClickingBarsEditsFecundityAndWeights)
{
    QTest::keyClick(window.get(), Qt::Key_F8);
    window->modelPages()->setCurrentIndex(static_cast<int>(ModelPage::Reproduktion));
    ChartView* fecundity = window->chart(ChartId::Chart6);
    ASSERT_TRUE(waitFor([&] { return fecundity->isVisible(); }));
    QApplication::processEvents();

    // A left click adds 0.1 to the bar's fecundity and a right click takes 0.1 away, so one left
    // click and two right clicks end 0.1 below the start.
    const int age = 8;
    const double before = t.ws.model.Fecundity[age];
    const double shown = view().chart(ChartId::Chart6).series[0].points[age].y;
    QWidget* viewport = fecundity->chartView()->viewport();
    // barCentre gives the bar's centre in ChartView coordinates from series, index and value; the
    // click must land in the inner chart view's viewport, hence mapFrom.
    const QPoint bar = viewport->mapFrom(fecundity, fecundity->barCentre(0, age, shown));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, bar);
    EXPECT_NEAR(t.ws.model.Fecundity[age], before + 0.1, 1e-12);
    EXPECT_TRUE(t.ws.model.ParametersChanged);
    QTest::mouseClick(viewport, Qt::RightButton, {}, bar);
    QTest::mouseClick(viewport, Qt::RightButton, {}, bar);
    EXPECT_NEAR(t.ws.model.Fecundity[age], before - 0.1, 1e-12);
    ASSERT_TRUE(settle()) << "each edit starts a run";

    // The weight chart: the bull's bar is the right one of its age.
    window->modelPages()->setCurrentIndex(static_cast<int>(ModelPage::Slaktvikt));
    ChartView* weights = window->chart(ChartId::Chart4);
    ASSERT_TRUE(waitFor([&] { return weights->isVisible(); }));
    QApplication::processEvents();
    const double bull = t.ws.model.SlaughterWeightMales[5];
    const double cow = t.ws.model.SlaughterWeightFemales[5];
    QWidget* weightViewport = weights->chartView()->viewport();
    // Series 1 of the weight chart is the bulls, so only the male weight at age 5 rises, by 1.
    QTest::mouseClick(weightViewport, Qt::LeftButton, {},
                      weightViewport->mapFrom(weights, weights->barCentre(1, 5, bull)));
    EXPECT_DOUBLE_EQ(t.ws.model.SlaughterWeightMales[5], bull + 1);
    EXPECT_DOUBLE_EQ(t.ws.model.SlaughterWeightFemales[5], cow);
}

TEST_F(MainWindowView, UpDownArrowsSetTheMortality)
{
    QTest::keyClick(window.get(), Qt::Key_F8);
    window->modelPages()->setCurrentIndex(static_cast<int>(ModelPage::AnnanDodlighet));
    ravik::ui::UpDownButtons* cows = window->upDown(ControlId::trk_kododlighet);
    ASSERT_TRUE(waitFor([&] { return cows->isVisible(); }));
    QTest::mouseClick(cows->upButton(), Qt::LeftButton);
    EXPECT_EQ(t.ws.model.CowMortalityPct, 3);
    EXPECT_TRUE(t.ws.model.ParametersChanged);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(window->label(LabelId::LKododlighet)->text().startsWith(QStringLiteral("Hondjur\n")));
}

TEST_F(MainWindowView, ErrorHookReactsAsSpecified)
{
    const std::string prefix = "Något blev fel! Kontakta mig gärna så jag kan förbättra programmet. ";
    auto failOnAbout = [&](std::function<void()> failure) {
        // Makes the About menu item throw; render() lets the window take up the changed hook.
        view().hooks.menuActions[static_cast<std::size_t>(MenuId::mnu_om)] = std::move(failure);
        window->render();
    };

    // "Grid index out of range" only stops the model-run and recovery timers.
    QTest::keyClick(window.get(), Qt::Key_F8);
    window->slider(ControlId::Trk_density)->setValue(120);
    // The density change arms the run timer, which the out-of-range failure must then stop.
    ASSERT_TRUE(t.ws.timers.enabled(t.ws.runTimer));
    failOnAbout([] { throw std::out_of_range("Grid index out of range"); });
    window->action(MenuId::mnu_om)->trigger();
    EXPECT_FALSE(t.ws.timers.enabled(t.ws.runTimer));
    EXPECT_TRUE(t.host.questions().empty());
    // No question was asked and advanced mode stays on: this failure does not reset the program.
    EXPECT_TRUE(t.ws.AdvancedMode);

    // Any other failure asks; "Ignorera" resets the program.
    t.host.queueAnswer(Answer::Ignore);
    failOnAbout([] { throw std::runtime_error("Testfel"); });
    window->action(MenuId::mnu_om)->trigger();
    ASSERT_EQ(t.host.questions().size(), 1u);
    EXPECT_EQ(t.host.questions()[0].text, prefix + "Testfel");
    EXPECT_FALSE(t.ws.AdvancedMode);
    EXPECT_EQ(window->slider(ControlId::Trk_density)->value(), 80);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(t.host.closed());

    // A failure escaping the toolkit's own event delivery reaches the same message; "Avbryt"
    // closes the program.
    auto* app = static_cast<ravik::ui::RavikApplication*>(QCoreApplication::instance());
    // Routes failures that escape the toolkit's event delivery to the window's handler; the
    // handler is cleared at the end of the test.
    app->setFailureHandler([this](const std::string& m) { window->unhandledFailure(m); });
    t.host.queueAnswer(Answer::Abort);
    // A throw inside a timer callback is not caught by any window handler, so it reaches the
    // application's failure handler.
    QTimer::singleShot(0, [] { throw std::runtime_error("Händelsefel"); });
    ASSERT_TRUE(waitFor([&] { return t.host.questions().size() == 2; }));
    EXPECT_EQ(t.host.questions()[1].text, prefix + "Händelsefel");
    EXPECT_TRUE(t.host.closed());
    app->setFailureHandler({});
}

TEST_F(MainWindowView, KeysReachTheWindowBeforeTheFocusedControl)
{
    QSlider* density = window->slider(ControlId::Trk_density);
    QTest::keyClick(window.get(), Qt::Key_F8);
    window->secondPages()->setCurrentIndex(static_cast<int>(SecondPage::TeoriOchStrategi));
    ASSERT_TRUE(waitFor([&] { return density->isVisible(); }));
    // Focus on the slider shows which keys the window takes before the focused control.
    density->setFocus();
    ASSERT_TRUE(waitFor([&] { return density->hasFocus(); }));

    // F2 is the window's, whatever has the focus; the arrows stay with the track bar while the
    // season buttons are not there.
    QTest::keyClick(density, Qt::Key_F2);
    EXPECT_TRUE(view().LargeText);
    EXPECT_TRUE(window->action(MenuId::mnu_stortext)->isChecked());
    // Without season hooks the window leaves the arrow keys to the focused slider, so Right moves
    // it by one.
    view().hooks.nextSeason = nullptr;
    view().hooks.previousSeason = nullptr;
    window->render();
    const int before = density->value();
    QTest::keyClick(density, Qt::Key_Right);
    EXPECT_EQ(density->value(), before + 1);

    int presses = 0;
    // With a next-season hook the window takes Right first: the hook runs and the slider stays
    // put.
    view().hooks.nextSeason = [&] { ++presses; };
    window->render();
    QTest::keyClick(density, Qt::Key_Right);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(density->value(), before + 1) << "the window took the key";
}

// With large text at the designed size every tab of both page controls is in sight and no page
// needs a horizontal scroll bar.
TEST_F(MainWindowView, LargeTextKeepsEveryPageInSight)
{
    QTest::keyClick(window.get(), Qt::Key_F8);
    QTest::keyClick(window.get(), Qt::Key_F2);
    ASSERT_TRUE(view().LargeText);
    // The window font may reach 15 pixels only after events have run, hence the wait.
    ASSERT_TRUE(waitFor([&] { return view().fonts.window >= 15; })) << view().fonts.window;
    // Whatever font this machine draws the tabs in: each one lies within its bar, so no tab hides
    // behind a scroll button, and shows its whole caption (the tabs' text gets a little smaller
    // where it must; DejaVu Sans alone needs that).
    auto tabsInSight = [](QTabWidget* tabs) {
        // A tab counts as in sight only if its rectangle lies inside the bar. The bar's preferred
        // width must also fit the tab widget, so that no scroll buttons appear.
        const QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i) && !bar->rect().contains(bar->tabRect(i)))
                return false;
        return bar->sizeHint().width() <= tabs->width();
    };
    for (QTabWidget* tabs : {window->modelPages(), window->secondPages()}) {
        ASSERT_TRUE(waitFor([&] { return tabsInSight(tabs); }))
            << tabs->tabBar()->sizeHint().width() << " wanted, " << tabs->width() << " there";
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QWidget* page = tabs->widget(i);
            // The predicate never holds, so this only processes events for about 50 ms to let the
            // page lay out.
            waitFor([] { return false; }, 50);
            // A visible horizontal scroll bar means the page is wider than its area in large text.
            for (QScrollArea* area : page->findChildren<QScrollArea*>())
                EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << tabs->tabText(i).toStdString();
        }
    }
}
