// The window "Prognos med osäkerhet", offscreen: opened from "Visa", a small run with two
// alternatives that fills the chart and the risk table while the window stays responsive, and
// "Avbryt" stopping a long run. With RAVIK_OUTLOOK_SHOTS set to a folder, the finished window
// is also saved there as outlook.png, in the program's dark look.
#include "WindowFixture.h"

#include "ui/DarkTheme.h"
#include "ui/OutlookWindow.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>

using namespace ravik;
using ravik::ui::OutlookWindow;
using ravik::ui::test::waitFor;
using ravik::ui::test::WindowFixture;

namespace {

class OutlookWindowTest : public WindowFixture
{
protected:
    OutlookWindow* open()
    {
        window->outlookAction()->trigger();
        OutlookWindow* w = window->outlookWindow();
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
};

} // namespace

TEST_F(OutlookWindowTest, ASmallRunFillsTheChartAndTheRiskTable)
{
    if (std::getenv("RAVIK_OUTLOOK_SHOTS"))
        ravik::ui::applyDarkTheme(*qApp);
    OutlookWindow* w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->alternative(0).used->isChecked()) << "the first alternative is the page \"Jaga\"";
    EXPECT_FALSE(w->alternative(0).quota->text().isEmpty());
    w->alternative(1).used->setChecked(true);
    w->alternative(1).quota->setText("1,0");
    w->runsField()->setText("20");
    w->yearsField()->setText("5");

    w->startButton()->click();
    EXPECT_TRUE(w->page().running);
    EXPECT_FALSE(w->startButton()->isEnabled());
    EXPECT_TRUE(w->cancelButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !w->page().running; }, 60000));

    EXPECT_EQ(w->page().status.rfind("Klar", 0), 0u) << w->page().status;
    EXPECT_TRUE(w->startButton()->isEnabled());
    EXPECT_FALSE(w->cancelButton()->isEnabled());
    int areas = 0, medians = 0;
    for (QAbstractSeries* s : w->chart()->series()) {
        if (auto* a = qobject_cast<QAreaSeries*>(s)) {
            ++areas;
            EXPECT_EQ(a->upperSeries()->count(), 5);
        } else if (auto* l = qobject_cast<QLineSeries*>(s); l && l->name().startsWith("Alternativ")) {
            ++medians;
            EXPECT_EQ(l->count(), 5);
        }
    }
    EXPECT_EQ(areas, 4) << "two bands per alternative";
    EXPECT_EQ(medians, 2);
    ASSERT_EQ(w->riskTable()->rowCount(), 2);
    EXPECT_EQ(w->riskTable()->item(1, 0)->text(), "Alternativ 2");
    EXPECT_TRUE(w->riskTable()->item(1, 1)->text().endsWith(" %"));
    EXPECT_TRUE(w->riskTable()->horizontalHeaderItem(1)->text().startsWith(
        "Risk att vinterstammen understiger tröskeln"));

    if (const char* shots = std::getenv("RAVIK_OUTLOOK_SHOTS")) {
        QDir().mkpath(shots);
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QString(shots) + "/outlook.png"));
    }
}

TEST_F(OutlookWindowTest, AvbrytStopsARun)
{
    OutlookWindow* w = open();
    ASSERT_TRUE(w);
    w->runsField()->setText("10000");
    w->yearsField()->setText("20");
    w->startButton()->click();
    ASSERT_TRUE(w->page().running);
    ASSERT_TRUE(waitFor([&] { return w->page().done > 0; }, 30000)) << "progress reaches the window";
    w->cancelButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w->page().running; }, 30000));
    EXPECT_EQ(w->page().status, "Beräkningen avbröts.");
    EXPECT_TRUE(w->page().fans.empty());
    EXPECT_TRUE(w->startButton()->isEnabled());
}
