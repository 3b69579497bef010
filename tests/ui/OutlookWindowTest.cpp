// The window "Prognos med osäkerhet", offscreen: opened from "Visa", a small run with two
// alternatives that fills the chart and the risk table while the window stays responsive, the
// same over an estimated area with its ±, a rule and a goal, the window opened again over a
// second area, and "Avbryt" stopping a long run. With RAVIK_OUTLOOK_SHOTS set to a folder, the
// finished windows are also saved there as outlook.png, outlook-area.png, outlook-first.png and
// outlook-second.png, in the program's dark look.
#include "WindowFixture.h"

#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "outlook/OutlookView.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "support/AreaSession.h"
#include "ui/DarkTheme.h"
#include "ui/OutlookWindow.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QValueAxis>

#include <cstdlib>

using namespace ravik;
using ravik::ui::OutlookWindow;
using ravik::ui::test::waitFor;
using ravik::ui::test::WindowFixture;

namespace {

// Fixture with three helpers shared by the tests below: opening the outlook window through the
// main window's action, reading the chart's first year, and saving optional screenshots.
class OutlookWindowTest : public WindowFixture
{
protected:
    OutlookWindow* open()
    {
        // Opens the window the way the menu entry does: it triggers the main window's outlook
        // action, then asks the main window for its outlook window. A failure is recorded if none
        // is visible, but the pointer is still returned and may be null, so each caller follows
        // with ASSERT_TRUE before using it.
        window->outlookAction()->trigger();
        OutlookWindow* w = window->outlookWindow();
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }

    // The first year on the chart's axis of years.
    static double firstYearShown(OutlookWindow* w)
    {
        const auto axes = w->chart()->axes(Qt::Horizontal);
        // Gives -1 when the chart has no horizontal axis or its first axis is not a QValueAxis. No
        // calendar year equals -1, so a comparison with firstYear fails instead of dereferencing
        // null.
        auto* x = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
        return x ? x->min() : -1;
    }

    // Saves the window as `name`.png when screenshots are asked for.
    static void shoot(OutlookWindow* w, const char* name)
    {
        // Does nothing unless the variable is set. Its value is the folder, and mkpath creates it
        // along with any missing parents.
        if (const char* shots = std::getenv("RAVIK_OUTLOOK_SHOTS")) {
            QDir().mkpath(shots);
            // Pending events are processed before grabbing, so that layout and repaints queued by
            // the last changes reach the image.
            QApplication::processEvents();
            EXPECT_TRUE(w->grab().save(QString(shots) + "/" + name + ".png"));
        }
    }
};

} // namespace

TEST_F(OutlookWindowTest, ASmallRunFillsTheChartAndTheRiskTable)
{
    // The dark theme is applied to the whole application only when screenshots are asked for;
    // otherwise the default look is kept.
    if (std::getenv("RAVIK_OUTLOOK_SHOTS"))
        ravik::ui::applyDarkTheme(*qApp);
    OutlookWindow* w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->alternative(0).used->isChecked()) << "the first alternative is the page \"Jaga\"";
    // On opening, alternative 0 is expected to be checked and to have a quota already filled in.
    EXPECT_FALSE(w->alternative(0).quota->text().isEmpty());
    w->alternative(1).used->setChecked(true);
    // Numbers are typed with a decimal comma, as the window's fields expect.
    w->alternative(1).quota->setText("1,0");
    // Twenty futures over five seasons keep the run short. The five also fixes the point count
    // checked for every series below.
    w->runsField()->setText("20");
    w->yearsField()->setText("5");
    // Both start disabled because the fixture's workspace has no estimate and no rule is chosen
    // yet.
    EXPECT_FALSE(w->spreadBox()->isEnabled()) << "no estimate to take a spread from";
    EXPECT_FALSE(w->alternative(0).ruleFrom->isEnabled()) << "no rule chosen";

    w->startButton()->click();
    // While the run is under way, start is disabled and cancel is enabled. After it finishes, the
    // two are swapped back.
    EXPECT_FALSE(w->startButton()->isEnabled());
    EXPECT_TRUE(w->cancelButton()->isEnabled());
    // The run goes on while the test waits for page().running to clear. The test fails if the run
    // has not cleared within the given limit.
    ASSERT_TRUE(waitFor([&] { return !w->page().running; }, 60000));

    // rfind with position 0 is a starts-with check: only a match at index 0 returns 0.
    EXPECT_EQ(w->page().status.rfind("Klar", 0), 0u) << w->page().status;
    EXPECT_TRUE(w->startButton()->isEnabled());
    EXPECT_FALSE(w->cancelButton()->isEnabled());
    // Counts series by kind. Each QAreaSeries is a band, and line series named starting with
    // "Alternativ" are medians. Any other line series is ignored.
    int areas = 0, medians = 0;
    for (QAbstractSeries* s : w->chart()->series()) {
        if (auto* a = qobject_cast<QAreaSeries*>(s)) {
            ++areas;
            // One point per season, since yearsField was set to 5.
            EXPECT_EQ(a->upperSeries()->count(), 5);
        } else if (auto* l = qobject_cast<QLineSeries*>(s); l && l->name().startsWith("Alternativ")) {
            ++medians;
            EXPECT_EQ(l->count(), 5);
        }
    }
    // With two alternatives in use, 4 bands means two per alternative, and 2 medians means one
    // each.
    EXPECT_EQ(areas, 4) << "two bands per alternative";
    EXPECT_EQ(medians, 2);
    // One row per used alternative, each labelled by name, with a percentage in column 1.
    ASSERT_EQ(w->riskTable()->rowCount(), 2);
    EXPECT_EQ(w->riskTable()->item(1, 0)->text(), "Alternativ 2");
    EXPECT_TRUE(w->riskTable()->item(1, 1)->text().endsWith(" %"));
    // The header may be split over lines, so each line feed (0x0a) becomes a space (0x20) before
    // comparing. Five seasons starting at firstYear end at firstYear + 4; for example, a start of
    // 2024 gives 2028.
    EXPECT_EQ(w->riskTable()->horizontalHeaderItem(1)->text().replace(QChar(0x0a), QChar(0x20)).toStdString(),
              "Risk att understiga tröskeln år " + std::to_string(w->page().firstYear + 4))
        << "the fifth season's calendar year";
    EXPECT_EQ(firstYearShown(w), w->page().firstYear);
    // Four columns without a goal. The goal test below expects a fifth.
    EXPECT_EQ(w->riskTable()->columnCount(), 4) << "no goal";
    shoot(w, "outlook");
}

TEST_F(OutlookWindowTest, AnEstimatedAreaWithARuleAndAGoal)
{
    if (std::getenv("RAVIK_OUTLOOK_SHOTS"))
        ravik::ui::applyDarkTheme(*qApp);
    // A workspace of its own with the test area chosen and estimated on the virtual clock.
    test::TestWorkspace area;
    test::FakeServer server;
    area.firstStart();
    area.ws.infoFlags.fill(0);
    area.ws.timers.advanceTo(area.ws.timers.now() + 1500);
    // Area names and statistics are read through the fake server's source.
    area.ws.serverGet = server.source();
    ASSERT_TRUE(LoadAreaNames(area.ws));
    NyttOmrade(area.ws, 1, 0);
    // runWhile steps the virtual clock while the estimation chain is busy, up to now + 1200000.
    // The assertion requires it to report that the chain finished within that limit.
    ASSERT_TRUE(area.ws.timers.runWhile([&] { return EstimationChainBusy(area.ws); }, area.ws.timers.now() + 1200000));

    // Built on the stack with the main window as parent. resize and show lay it out before the
    // widget states are checked.
    OutlookWindow w(area.ws, window.get());
    w.resize(1000, 760);
    w.show();
    // With an estimate present, the spread box starts enabled and checked, and its text carries a
    // "± " value.
    EXPECT_TRUE(w.spreadBox()->isEnabled());
    EXPECT_TRUE(w.spreadBox()->isChecked());
    EXPECT_TRUE(w.spreadBox()->text().contains("± ")) << w.spreadBox()->text().toStdString();
    const OutlookWindow::AlternativeWidgets& second = w.alternative(1);
    second.used->setChecked(true);
    second.quota->setText("1,5");
    // Rule index 3 is the one whose unit reads "Jaktveckor" and which enables the from/to fields.
    // The range 1 to 3 is then typed into them.
    second.rule->setCurrentIndex(3);
    EXPECT_TRUE(second.ruleFrom->isEnabled());
    EXPECT_EQ(second.ruleUnit->text(), "Jaktveckor");
    second.ruleFrom->setText("1");
    second.ruleTo->setText("3");
    // A goal from 1,5 to 4,5 adds a fifth risk column, "Chans att hålla målet", checked below.
    w.goalLowField()->setText("1,5");
    w.goalHighField()->setText("4,5");
    w.runsField()->setText("40");
    w.yearsField()->setText("8");

    w.startButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w.page().running; }, 60000));
    EXPECT_EQ(w.page().status.rfind("Klar", 0), 0u) << w.page().status;
    // The screenshot is taken before the ASSERT_EQ below, so it is saved even if that check aborts
    // the test.
    shoot(&w, "outlook-area");
    // The finished status is expected to name the spread the run used.
    EXPECT_NE(w.page().status.find(" ± "), std::string::npos) << w.page().status;
    ASSERT_EQ(w.riskTable()->columnCount(), 5);
    EXPECT_TRUE(w.riskTable()->horizontalHeaderItem(4)->text().replace(QChar(0x0a), QChar(0x20)).startsWith("Chans att hålla målet"));
    EXPECT_TRUE(w.riskTable()->item(1, 4)->text().endsWith(" %"));
}

TEST_F(OutlookWindowTest, ReopenedOverASecondAreaShowsThatAreaAndNothingOfTheFirst)
{
    if (std::getenv("RAVIK_OUTLOOK_SHOTS"))
        ravik::ui::applyDarkTheme(*qApp);
    // The window's own workspace: an area chosen and estimated on the virtual clock.
    test::FakeServer server;
    // The fixture's own workspace is used, so the main window's outlook action sees the estimate.
    Workspace& ws = t.ws;
    ws.infoFlags.fill(0);
    ws.serverGet = server.source();
    ASSERT_TRUE(LoadAreaNames(ws));
    // Chooses the area at the given entry and runs the estimation chain on the virtual clock. It
    // returns true only if the chain finished within the limit and OutlookEstimateSpread(ws) then
    // succeeds. It is called with entry 0 and later entry 1 to switch areas.
    const auto estimate = [&](int entry) {
        NyttOmrade(ws, 1, entry);
        return ws.timers.runWhile([&] { return EstimationChainBusy(ws); }, ws.timers.now() + 1200000)
               && OutlookEstimateSpread(ws);
    };
    ASSERT_TRUE(estimate(0));
    // Page data for the first area, taken before the window opens. It is the expected source of
    // the default quota, the spread text and the first year.
    const OutlookPage first = OutlookPageFrom(ws);
    OutlookWindow* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Prognos med osäkerhet – Testområdet, Stockholms län");
    EXPECT_EQ(w->areaLabel()->text(), "Område: Testområdet, Stockholms län");
    EXPECT_EQ(w->alternative(0).quota->text().toStdString(), first.alternatives[0].quota);
    EXPECT_EQ(w->spreadBox()->text().toStdString(), OutlookSpreadText(first));
    w->alternative(1).used->setChecked(true);
    w->alternative(1).quota->setText("9,5");
    w->runsField()->setText("20");
    w->yearsField()->setText("6");
    w->startButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w->page().running; }, 60000));
    // Six seasons starting at first.firstYear, so the risk header names first.firstYear + 5.
    EXPECT_EQ(firstYearShown(w), first.firstYear) << "calendar years from the first future season";
    EXPECT_EQ(w->riskTable()->horizontalHeaderItem(1)->text().replace(QChar(0x0a), QChar(0x20)).toStdString(),
              "Risk att understiga tröskeln år " + std::to_string(first.firstYear + 5));
    shoot(w, "outlook-first");
    // Only closed here. The reopening below is expected to return the same pointer.
    w->close();

    // A second area, with twice the density on half the land.
    ravik::test::AreaAnswerText other(12);
    // Only field 14 is checked afterwards, through the name "Annat" in the title and the area
    // label.
    other.header.f[0] = "500000";
    other.header.f[3] = "600000";
    other.header.f[14] = "Annat";
    other.header.f[15] = "8";
    server.statistics = other.text();
    // Same workspace and fake server, now answering with the second statistics, and entry 1 of the
    // area list.
    ASSERT_TRUE(estimate(1));
    const OutlookPage second = OutlookPageFrom(ws);
    // Guards that the two areas really differ in quota and spread. Without this, the checks after
    // reopening could pass on stale values.
    ASSERT_NE(second.alternatives[0].quota, first.alternatives[0].quota);
    ASSERT_NE(OutlookSpreadText(second), OutlookSpreadText(first));

    EXPECT_EQ(open(), w);
    EXPECT_EQ(w->windowTitle(), "Prognos med osäkerhet – Annat, Stockholms län");
    EXPECT_EQ(w->areaLabel()->text(), "Område: Annat, Stockholms län");
    // Every alternative, up to OutlookMaxAlternatives, is expected to default to the second area's
    // first quota.
    for (std::size_t a = 0; a < OutlookMaxAlternatives; ++a)
        EXPECT_EQ(w->alternative(a).quota->text().toStdString(), second.alternatives[0].quota) << a;
    EXPECT_FALSE(w->alternative(1).used->isChecked()) << "nothing typed over the first area stays";
    EXPECT_EQ(w->spreadBox()->text().toStdString(), OutlookSpreadText(second));
    EXPECT_TRUE(w->spreadBox()->isChecked());
    // No fans, no rows and zero progress: nothing from the first area's run survives. Only the
    // runs field, "20", carries over.
    EXPECT_TRUE(w->page().fans.empty());
    EXPECT_EQ(w->riskTable()->rowCount(), 0);
    EXPECT_EQ(w->progressBar()->value(), 0);
    EXPECT_EQ(w->runsField()->text(), "20") << "the number of futures is kept";

    w->startButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w->page().running; }, 60000));
    EXPECT_EQ(w->page().status.rfind("Klar", 0), 0u) << w->page().status;
    // The status must contain "± " followed by the second area's spread as F4 formats it with
    // argument 1.
    EXPECT_NE(w->page().status.find("± " + F4(*second.estimateSpread, 1)), std::string::npos) << w->page().status;
    EXPECT_EQ(firstYearShown(w), second.firstYear);
    shoot(w, "outlook-second");
}

TEST_F(OutlookWindowTest, TheChartGetsItsRoomAndTheAxesSpeakSwedish)
{
    // As "Visa" opens it on a 1366 × 768 screen.
    OutlookWindow* w = open();
    ASSERT_TRUE(w);
    QApplication::processEvents();
    // After pending events are processed, the plot area must be at least 200 high at the size the
    // window opens with.
    EXPECT_GE(w->chart()->plotArea().height(), 200) << "the fans' plot at the window's size";

    // The planner's curve: quotas with a decimal comma on the axis, never a point.
    ravik::ui::PlanPanelView panel;
    ravik::PlanPanel answer;
    answer.sentence = "Med …";
    answer.curve = {{0.5, 20}, {1.5, 60}, {2.5, 90}};
    panel.render(answer);
    QWidget* page = panel.answerPage();
    page->resize(900, 400);
    page->show();
    QApplication::processEvents();
    QStringList labels;
    // Collects the text of every QGraphicsTextItem in the curve chart's scene, which is where the
    // axis labels are checked.
    for (QGraphicsItem* item : panel.curveChart()->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            labels << text->toPlainText();
    EXPECT_TRUE(labels.contains("1,5")) << labels.join(" | ").toStdString();
    for (const QString& label : labels)
        EXPECT_FALSE(QRegularExpression("\\d\\.\\d").match(label).hasMatch()) << label.toStdString();
    page->hide();
}

TEST_F(OutlookWindowTest, AnOpenWindowFollowsTheChosenAreaAtOnce)
{
    test::FakeServer server;
    Workspace& ws = t.ws;
    ws.infoFlags.fill(0);
    ws.serverGet = server.source();
    // The fake answer lists two areas. Entry 0 is "Finspång och del av Norrköping" and entry 1 is
    // "Ydre", as the titles checked below confirm.
    server.areaNames = "1|Finspång och del av Norrköping|Ydre";
    ASSERT_TRUE(LoadAreaNames(ws));
    // The area is chosen through window->dispatch, then the virtual clock is advanced by 3000
    // before the window opens.
    window->dispatch([&] { NyttOmrade(ws, 1, 0); });
    ws.timers.advanceTo(ws.timers.now() + 3000);
    OutlookWindow* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Prognos med osäkerhet – Finspång och del av Norrköping, Stockholms län");
    // Values typed over the first area: a goal, 3 years, 40 runs and alternative 2 checked. After
    // the switch, all of them except the runs are expected to be reset.
    w->goalLowField()->setText("10");
    w->goalHighField()->setText("12");
    w->yearsField()->setText("3");
    w->runsField()->setText("40");
    w->alternative(2).used->setChecked(true);

    // Another area chosen in the main window: no "Beräkna", no reopening.
    window->dispatch([&] { NyttOmrade(ws, 1, 1); });
    ws.timers.advanceTo(ws.timers.now() + 3000);
    // After render, the window that is already open is expected to show Ydre without being
    // reopened or started.
    window->render();
    EXPECT_EQ(w->windowTitle(), "Prognos med osäkerhet – Ydre, Stockholms län");
    EXPECT_EQ(w->areaLabel()->text(), "Område: Ydre, Stockholms län");
    EXPECT_TRUE(w->goalLowField()->text().isEmpty() && w->goalHighField()->text().isEmpty());
    // The years field returns to "10".
    EXPECT_EQ(w->yearsField()->text(), "10");
    EXPECT_FALSE(w->alternative(2).used->isChecked());
    EXPECT_EQ(w->runsField()->text(), "40") << "the number of futures suits any area";
    // The status names the one field kept, together with its value.
    EXPECT_NE(w->page().status.find("bara Antal framtider (40) är kvar"), std::string::npos) << w->page().status;
}

TEST_F(OutlookWindowTest, AFieldOfAnotherAreaIsNotRunButTakenAfresh)
{
    OutlookWindow* w = open();
    ASSERT_TRUE(w);
    // The fixture starts with no area chosen.
    EXPECT_EQ(w->windowTitle(), "Prognos med osäkerhet – Inget område");
    EXPECT_EQ(w->areaLabel()->text(), "Inget område");
    // A season pressed in the main window while the window is open.
    ASSERT_FALSE(PressNextSeason(t.ws, {}));
    EXPECT_TRUE(w->outdated());
    // Clicking start on an outdated window starts no run. Instead, the status explains the change,
    // the flag clears, and firstYear is read again to match OutlookFirstYear(t.ws).
    w->startButton()->click();
    EXPECT_FALSE(w->page().running);
    EXPECT_EQ(w->page().status.rfind("Området, skattningen eller säsongen har ändrats", 0), 0u) << w->page().status;
    EXPECT_FALSE(w->outdated());
    EXPECT_EQ(w->page().firstYear, OutlookFirstYear(t.ws));
}

TEST_F(OutlookWindowTest, AvbrytStopsARun)
{
    OutlookWindow* w = open();
    ASSERT_TRUE(w);
    // A finished run first: "Avbryt" of the next leaves none of its results.
    w->runsField()->setText("10");
    w->yearsField()->setText("2");
    w->startButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w->page().running; }, 60000));
    ASSERT_EQ(w->riskTable()->rowCount(), 1);
    // 10000 futures over 20 years is large enough to still be running at the click. Waiting for
    // done > 0 first makes sure progress has already reached the window.
    w->runsField()->setText("10000");
    w->yearsField()->setText("20");
    w->startButton()->click();
    ASSERT_TRUE(w->page().running);
    ASSERT_TRUE(waitFor([&] { return w->page().done > 0; }, 30000)) << "progress reaches the window";
    w->cancelButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w->page().running; }, 30000));
    EXPECT_EQ(w->page().status, "Beräkningen avbröts.");
    // Cancelling also removes the earlier finished run's fans, rows, chart series and progress.
    EXPECT_TRUE(w->page().fans.empty());
    EXPECT_EQ(w->riskTable()->rowCount(), 0);
    EXPECT_TRUE(w->chart()->series().isEmpty());
    EXPECT_EQ(w->progressBar()->value(), 0);
    EXPECT_TRUE(w->startButton()->isEnabled());
}

TEST_F(OutlookWindowTest, ProposeFillsTheFirstTwoAlternativesAndAvbrytEndsItAtOnce)
{
    if (std::getenv("RAVIK_OUTLOOK_SHOTS"))
        ravik::ui::applyDarkTheme(*qApp);
    OutlookWindow* w = open();
    ASSERT_TRUE(w);
    // The window fits a 1366 × 768 screen with a panel and a title bar.
    EXPECT_LE(w->height(), 700);
    EXPECT_LE(w->minimumSizeHint().height(), 700);
    EXPECT_EQ(w->plan().goalBox()->title(), "Mål");

    // A goal that cannot be read: a message, no search.
    w->goalLowField()->setText("12");
    w->goalHighField()->setText("10");
    w->plan().proposeButton()->click();
    EXPECT_FALSE(w->page().plan.running);
    EXPECT_NE(w->page().plan.status.find("lägsta vintertäthet"), std::string::npos);

    // A long search stopped with "Avbryt": it ends within half a second, the window answering
    // all along.
    w->goalLowField()->setText("4");
    w->goalHighField()->setText("9");
    w->plan().proposeButton()->click();
    ASSERT_TRUE(w->page().plan.running);
    EXPECT_FALSE(w->startButton()->isEnabled());
    // Cancel is clicked only once share > 0, so the search is under way. The timer starts just
    // before the click, and ending takes under 500 ms.
    ASSERT_TRUE(waitFor([&] { return w->page().plan.share > 0; }, 30000)) << "progress reaches the window";
    QElapsedTimer stop;
    stop.start();
    w->cancelButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w->page().plan.running; }, 5000));
    EXPECT_LT(stop.elapsed(), 500);
    EXPECT_EQ(w->page().plan.status, "Sökningen avbröts.");

    // A small search to its end: alternatives 1 and 2, the sentence, the curve, the harvest and
    // their outlook.
    // The goals of the page "Mål och Regler" (a bull share and calves per cow no plan reaches
    // here) are left out.
    w->plan().yearsField()->setText("1");
    // One year, the bull share and calves-per-cow fields empty, and 100 runs keep the search
    // small. The wait below covers the search and the outlook run that follows it.
    w->plan().bullShareField()->clear();
    w->plan().calvesPerCowField()->clear();
    w->runsField()->setText("100");
    w->plan().proposeButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w->page().plan.running && !w->page().running; }, 120000));
    EXPECT_NE(w->plan().sentenceLabel()->text().indexOf("målet 4–9"), -1) << w->plan().sentenceLabel()->text().toStdString();
    EXPECT_TRUE(w->alternative(0).used->isChecked());
    EXPECT_FALSE(w->alternative(0).quota->text().isEmpty());
    // On failure, the message prints the plan's sentence and status.
    EXPECT_EQ(w->plan().harvestTable()->rowCount(), 1) << w->page().plan.sentence << " / " << w->page().plan.status;
    EXPECT_FALSE(w->plan().curveChart()->series().isEmpty());
    EXPECT_GE(w->riskTable()->rowCount(), 1);
    shoot(w, "outlook-plan");
}
