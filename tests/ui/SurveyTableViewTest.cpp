#include "WindowFixture.h"
#include "app/area/AreaImport.h"
#include "app/area/SurveyTableEdit.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "support/AreaSession.h"
#include "ui/ChartView.h"
#include "ui/pages/SurveyGroup.h"

#include <QChart>
#include <QChartView>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>

namespace ravik::ui::test {
namespace {

// An area chosen in the window with one survey published on the data server and one of the
// user's: the page's table shows both, the server's marked, and the population chart draws a
// marker for each; "Ta bort" takes the selected row away.
TEST_F(WindowFixture, TheTableInventeringarAndTheChartsMarkersShow)
{
    Workspace& ws = t.ws;
    ravik::test::FakeServer server;
    server.surveys = "2016;10;0.2;flyginventering\n";
    ws.serverGet = server.source();
    ASSERT_TRUE(waitFor([&] { return !ws.timers.enabled(ws.huntResetTimer); }, 5000));
    ws.infoFlags.fill(0);
    for (WidgetId id : {WidgetId::btn_nykalib, WidgetId::btn_berakna})
        ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;

    auto* table = window->findChild<QTableWidget*>(QStringLiteral("TabellInventeringar"));
    auto* add = window->findChild<QPushButton*>(QStringLiteral("btn_laggtillInventering"));
    auto* remove = window->findChild<QPushButton*>(QStringLiteral("btn_tabortInventering"));
    // The group has no meta-object of its own: found by its name.
    auto* group = static_cast<SurveyGroup*>(window->findChild<QWidget*>(QStringLiteral("GroupInventeringar")));
    ASSERT_TRUE(table && add && remove && group);
    EXPECT_FALSE(add->isEnabled()) << "no area yet";

    window->dispatch([&] {
        LoadAreaNames(ws);
        AreaMenuClick(ws, 1, 0);
    });
    ASSERT_TRUE(ws.model.AreaLoaded);
    EXPECT_TRUE(add->isEnabled());
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("Dataserver"));
    EXPECT_TRUE(table->item(0, 4)->font().italic());
    EXPECT_TRUE(table->isVisibleTo(window.get()));

    // The dialog's entry goes to the core as typed.
    SurveyEntryDialog dialog;
    dialog.setEntry({"2019", "8,5", "6–12", SurveyMethod::PelletGroup});
    const SurveyEntry typed = dialog.entry();
    EXPECT_EQ(typed.spread, "6–12");
    EXPECT_EQ(typed.method, SurveyMethod::PelletGroup);
    EXPECT_TRUE(group->submit(typed));
    EXPECT_FALSE(group->submit({"2019", "8,5", "0", SurveyMethod::Aerial})) << "refused";
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("2019"));
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("8,5"));
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("spillningsinventering"));
    EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("Egen"));
    EXPECT_FALSE(table->item(1, 4)->font().italic());

    ASSERT_TRUE(settle());
    QScatterSeries* markers = nullptr;
    for (QAbstractSeries* s : window->chart(ChartId::Chart5)->chartView()->chart()->series())
        if (s->name() == QStringLiteral("Inventering"))
            markers = qobject_cast<QScatterSeries*>(s);
    ASSERT_NE(markers, nullptr);
    EXPECT_TRUE(markers->isVisible());
    ASSERT_EQ(markers->count(), 2);
    EXPECT_DOUBLE_EQ(markers->at(1).x(), 2019);
    EXPECT_DOUBLE_EQ(markers->at(1).y(), 8.5);

    table->selectRow(0);
    remove->click();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("2019"));
}

} // namespace
} // namespace ravik::ui::test
