/*
 * Drives the main window as a person would and checks that charts, help windows and message
 * windows answer. Drawing on the predator chart uses mouse events placed at axis values, so the
 * checks can compare model values with the drawn points. The fixture tests share the fixture's
 * window, its workspace `t` and its `view()` and `settle()`. `RealProgram` builds its own host,
 * workspace and window instead. A timer answers each message window, so a silenced message can be
 * followed into the saved flags and across a second start in the same folder.
 */
#include "WindowFixture.h"

#include "app/view/Guidance.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "app/view/YearCharts.h"
#include "storage/InfoFlags.h"
#include "ui/ChartView.h"
#include "ui/HelpWindowsView.h"
#include "ui/InfoDialog.h"
#include "ui/QtHost.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace ravik;
using ravik::ui::ChartView;
using ravik::ui::test::waitFor;
using ravik::ui::test::WindowFixture;

// Gives the chart tests a suite name of their own and adds nothing to the window fixture.
class ChartsView : public WindowFixture
{
};

namespace {

// Sends a mouse event to the plot of `chart` at the value (x, y) of its axes.
void mouse(ChartView* chart, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, double x, double y,
           bool rightAxis = false)
{
    // The plot takes its mouse input on the chart view's viewport, so the event goes there.
    QWidget* viewport = chart->chartView()->viewport();
    // The point is given in the chart widget's coordinates and is mapped into the viewport's.
    const QPoint at = viewport->mapFrom(chart, chart->valuePosition(x, y, rightAxis));
    QMouseEvent e(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

} // namespace

TEST_F(ChartsView, DrawingOnThePredatorChartChangesItAndRunsTheModel)
{
    // The menu click and the page choice go together through the window's dispatch.
    window->dispatch([&] {
        mnu_avanceratClick(t.ws);
        SelectModelPage(t.ws, ModelPage::Rovdjur);
    });
    ChartView* predators = window->chart(ChartId::Chart10);
    ASSERT_TRUE(waitFor([&] { return predators->isVisible() && predators->isEnabled(); }));
    QTest::qWait(50); // the plot takes its place

    // Wolves with the left button over three years, from 1.5 territories up to 4.
    mouse(predators, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 2025, 1.5);
    // Each move keeps the left button held, so the drag goes on drawing through 2026 and ends at
    // 2027.
    mouse(predators, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 2026, 3);
    mouse(predators, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 2027, 4);
    mouse(predators, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 2027, 4);
    // Bears with the right button, read on the right axis.
    mouse(predators, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 2030, 8, true);
    // Pressing and releasing at one place sets a single point. 2030 is five years after the
    // chart's first year, 2025, which is why the check reads points[5].
    mouse(predators, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, 2030, 8, true);

    const ChartState& c = view().chart(ChartId::Chart10);
    // Pixels give values a little off the drawn ones; the halves take them back.
    EXPECT_EQ(c.series[0].points[0].y, 1.5);
    EXPECT_EQ(c.series[0].points[1].y, 3);
    EXPECT_EQ(c.series[0].points[2].y, 4);
    EXPECT_EQ(c.series[1].points[5].y, 8);
    // Index 2 is 2027, the last year of the wolf drag.
    EXPECT_EQ(t.ws.model.Rov.Vargrevir[2], 4);
    EXPECT_EQ(t.ws.model.Rov.Bjornpop[5], 8);
    EXPECT_TRUE(t.ws.model.Rov.Changed) << "the first year went from none to 1.5";

    // The run that follows takes the first year's wolves: 1.5 territories at 120 kills.
    ASSERT_TRUE(settle());
    EXPECT_EQ(t.ws.model.Rov.Vargdodade, 180);
}

TEST_F(ChartsView, YearChartsDrawSeasonsAndTheirLegend)
{
    window->dispatch([&] {
        t.ws.model.HuntMode = true;
        // Each pass adds season n with summer density 6+n and winter density 4+n. Seasons 0 to 4
        // thus carry 6 to 10 and 4 to 8.
        for (int n = 0; n < 5; ++n) {
            t.ws.model.SummerDensity = 6 + n;
            t.ws.model.WinterDensity = 4 + n;
            t.ws.model.CalvesPerCow = 0.6;
            PopGraph(t.ws, n);
        }
        MenuClick(t.ws, MenuId::mnu_reproduktion);
    });
    ChartView* years = window->chart(ChartId::Chart5);
    ChartView* reproduction = window->chart(ChartId::Chart8);
    EXPECT_TRUE(reproduction->isVisible());
    // The menu shows the reproduction chart in place of the first chart.
    EXPECT_FALSE(window->chart(ChartId::Chart1)->isVisible());
    EXPECT_NE(years->legendEntry(0), nullptr) << "Sommarstam has points";
    EXPECT_EQ(years->legendEntry(7), nullptr) << "Annan dödlighet is not in the view";

    // The reproduction chart's legend boxes show and hide their series.
    auto* box = qobject_cast<QCheckBox*>(reproduction->legendEntry(0));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    // Each click flips both the box and the series' `active` field in the view state.
    box->click();
    EXPECT_FALSE(view().chart(ChartId::Chart8).series[0].active);
    box->click();
    EXPECT_TRUE(view().chart(ChartId::Chart8).series[0].active);
}

TEST_F(ChartsView, HelpAndAboutWindowsShowAndClose)
{
    QTest::keyClick(window.get(), Qt::Key_F1);
    ravik::ui::HelpWindowsView* help = window->helpWindows();
    ravik::ui::ToolWindow* w = help->window(HelpWindowId::Hjalp);
    ASSERT_TRUE(waitFor([&] { return w->isVisible(); }));
    EXPECT_EQ(w->windowTitle().toStdString(), "Hjälp");
    // The help window opens at a fixed size.
    EXPECT_EQ(w->size(), QSize(730, 537));
    EXPECT_TRUE(help->text(HelpWindowId::Hjalp)->toPlainText().startsWith(QStringLiteral("Ravik är ett strategiskt")));
    w->close();
    // Closing the window by hand is written back into the view's help state.
    EXPECT_FALSE(view().help[HelpWindowId::Hjalp].visible);

    window->action(MenuId::mnu_om)->trigger();
    ASSERT_TRUE(waitFor([&] { return help->about()->isVisible(); }));
    EXPECT_EQ(help->about()->windowTitle().toStdString(), "Om Ravik...");
    // The about window shows the workspace's own folder strings.
    EXPECT_EQ(help->aboutSystemFolder()->text().toStdString(), "Systemfiler: " + t.ws.paths.Appdata);
    EXPECT_EQ(help->aboutWorkFolder()->text().toStdString(), "Arbetsfiler: " + t.ws.paths.MyDocs);
}

namespace {

// The program with the real message window, started in `folder`. Message windows are answered
// by a timer: each one is recorded, the box "Visa inte igen" is ticked when its text begins
// with `silence`, and OK is pressed.
struct RealProgram
{
    RealProgram(const std::string& folder, std::string silence) : m_silence(std::move(silence))
    {
        // The window is made first because the host is given it and routes its guarded calls
        // through the window's dispatch.
        window = std::make_unique<ravik::ui::MainWindow>(ws);
        host.setWindow(window.get());
        host.setGuard([this](const std::function<void()>& call) { window->dispatch(call); });
        ravik::FolderEnvironment env;
        env.programFolder = folder;
        env.documentsFolder = folder;
        env.appDataFolder = folder;
        window->setStartup(env, "1.0.0.1");
        // The menu bar's height is added, so the area below the menu is 1105 by 779.
        window->resize(1105, 779 + window->menuBar()->sizeHint().height());
        QObject::connect(&answerer, &QTimer::timeout, [this] { answer(); });
        // The answerer starts before `startUp`, so message windows raised during start-up are
        // answered as well.
        answerer.start(10);
        window->show();
        window->startUp();
    }
    ~RealProgram()
    {
        // The timer stops before the window goes, so no answer runs during teardown.
        answerer.stop();
        window.reset();
    }

    void answer()
    {
        auto* dialog = qobject_cast<ravik::ui::InfoDialog*>(QApplication::activeModalWidget());
        // Only an `InfoDialog` is answered. With none showing, the timer tries again 10 ms later.
        if (!dialog)
            return;
        const std::string text = dialog->text()->text().toStdString();
        seen.push_back(text);
        // `rfind(…, 0) == 0` tests for a prefix, and an empty `m_silence` ticks nothing. The click
        // lands 5 pixels in from the box's left edge, at half its height.
        if (!m_silence.empty() && text.rfind(m_silence, 0) == 0)
            QTest::mouseClick(dialog->dontShowAgain(), Qt::LeftButton, {}, QPoint(5, dialog->dontShowAgain()->height() / 2));
        dialog->okButton()->click();
    }

    std::size_t count(const std::string& start) const
    {
        std::size_t n = 0;
        for (const std::string& s : seen)
            n += s.rfind(start, 0) == 0;
        return n;
    }

    // These are declared before `window`, so they are built before it.
    ravik::ui::QtHost host;
    ravik::FixedClock clock{ravik::Date{2026, 3, 1}};
    ravik::Workspace ws{host, clock, 42};
    std::unique_ptr<ravik::ui::MainWindow> window;
    QTimer answerer;
    std::vector<std::string> seen;
    std::string m_silence;
};

} // namespace

TEST(GuidanceView, DontShowAgainSilencesAMessageForGood)
{
    ravik::test::TempDir folder;
    const std::string reproduction = "Det samlas inte in någon statistik över hondjurens fekunditet";
    ravik::TPaths paths;
    {
        RealProgram p(folder.folder(), reproduction);
        // The welcome comes after one second, hence the longer wait.
        ASSERT_TRUE(waitFor([&] { return p.count("Välkommen") == 1; }, 5000)) << "the welcome after one second";
        p.window->dispatch([&] { mnu_avanceratClick(p.ws); });
        p.window->modelPages()->setCurrentIndex(static_cast<int>(ModelPage::Reproduktion));
        ASSERT_TRUE(waitFor([&] { return p.count(reproduction) == 1; }));
        // Ticking the box clears entry 11 of the workspace's flags.
        EXPECT_EQ(p.ws.infoFlags[11], 0);
        p.window->modelPages()->setCurrentIndex(static_cast<int>(ModelPage::Jaga));
        // Leaving the page and coming back would show the message again if it were not silenced.
        p.window->modelPages()->setCurrentIndex(static_cast<int>(ModelPage::Reproduktion));
        QTest::qWait(100);
        EXPECT_EQ(p.count(reproduction), 1u);
        // The paths are kept so that the flags can be read from disk once the program is gone.
        paths = p.ws.paths;
    }
    // The program ended at the closing brace, so these flags come from the file.
    EXPECT_EQ(ravik::LoadInfoFlags(paths)[11], 0) << "kept in Info.vrx";

    // The next start in the same folders.
    RealProgram again(folder.folder(), "");
    // Only the reproduction message was silenced, so the welcome still shows.
    ASSERT_TRUE(waitFor([&] { return again.count("Välkommen") == 1; }, 5000)) << "the welcome was not silenced";
    again.window->dispatch([&] { mnu_avanceratClick(again.ws); });
    again.window->modelPages()->setCurrentIndex(static_cast<int>(ModelPage::Reproduktion));
    QTest::qWait(100);
    // The flag saved by the first start keeps the message silent in the second.
    EXPECT_EQ(again.count(reproduction), 0u);
    again.window->modelPages()->setCurrentIndex(static_cast<int>(ModelPage::Slaktvikt));
    // Another page's message still shows, so the silence reaches only the one message.
    ASSERT_TRUE(waitFor([&] { return again.count("Statistik över slaktvikt") == 1; })) << "other messages still show";
}
