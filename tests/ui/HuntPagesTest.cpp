// The pages "Jaga", "Mål och Regler" and "Resultat och utvärdering" in the window, offscreen:
// the season keys and buttons, the targets and goals tables typed into, the rules table and
// its dialog, and the check box that warns before it changes.
#include "WindowFixture.h"

#include "app/seasons/SeasonDriver.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "hunt/GoalsTable.h"
#include "ui/RuleDialog.h"
#include "ui/TextGridView.h"
#include "ui/UpDownButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace ravik;
using ravik::ui::TextGridView;
using ravik::ui::test::waitFor;
using ravik::ui::test::WindowFixture;

namespace {

class HuntPages : public WindowFixture
{
protected:
    TextGridView* grid(WidgetId id) { return qobject_cast<TextGridView*>(window->widget(id)); }

    // Shows a page of each page control and waits until `shown` is on the screen.
    void showPages(ModelPage model, SecondPage second, QWidget* shown)
    {
        window->dispatch([&] {
            SelectModelPage(t.ws, model);
            SelectSecondPage(t.ws, second);
        });
        ASSERT_TRUE(waitFor([&] { return shown->isVisible(); }));
        QApplication::processEvents();
    }

    void clickCell(TextGridView* g, int column, int row)
    {
        QWidget* viewport = g->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, g->visualItemRect(g->item(row, column)).center());
    }

    // Types `keys` into the grid's current cell: the first key opens the cell's editor, the
    // others go to the editor.
    void typeInto(TextGridView* g, const QString& keys)
    {
        g->setFocus();
        for (QChar k : keys) {
            QWidget* editor = g->findChild<QLineEdit*>();
            QTest::keyClick(editor && editor->isVisible() ? editor : static_cast<QWidget*>(g), k.toLatin1());
        }
    }

    void pressEnter(TextGridView* g)
    {
        QWidget* editor = g->findChild<QLineEdit*>();
        QTest::keyClick(editor && editor->isVisible() ? editor : static_cast<QWidget*>(g), Qt::Key_Return);
    }

    std::string shown(TextGridView* g, int column, int row) { return g->item(row, column)->text().toStdString(); }
};

} // namespace

TEST_F(HuntPages, FiveSeasonsByTheKeyboardThenAterstallReturnsToTheRunningModel)
{
    QWidget* next = window->widget(WidgetId::SpeedButton1);
    QWidget* reset = window->widget(WidgetId::btn_rensa);
    ASSERT_TRUE(next->isEnabled());
    for (int season = 1; season <= 5; ++season) {
        QTest::keyClick(window.get(), Qt::Key_Right);
        ASSERT_EQ(t.ws.hunt.SeasonIndex, season);
    }
    EXPECT_TRUE(t.ws.model.HuntMode);

    // The evaluation table of the latest season, as the window shows it.
    TextGridView* evaluation = grid(WidgetId::Tabell_utv);
    ASSERT_NE(evaluation, nullptr);
    for (int column = 1; column <= 4; ++column)
        for (int row = 0; row < 11; ++row) {
            EXPECT_EQ(shown(evaluation, column, row), view().evaluationGrid.cell(column, row)) << column << "," << row;
            if (row == 1) { // the animals shot
                EXPECT_FALSE(view().evaluationGrid.cell(column, row).empty()) << column;
            }
        }
    EXPECT_EQ(shown(evaluation, 4, 0), "Totalt");

    // One point of the population chart for each season's year.
    const ChartSeries& summer = view().chart(ChartId::Chart5).series[0];
    for (int season = 1; season <= 5; ++season)
        EXPECT_TRUE(std::any_of(summer.points.begin(), summer.points.end(),
                                [&](const ChartPoint& p) { return p.x == t.ws.CurrentYear - 1 + season; }))
            << season;

    // While hunting the parameter pages carry their hint and the strategy panel is frozen.
    EXPECT_FALSE(window->widget(WidgetId::PanelTeoriUpper)->isEnabled());
    EXPECT_FALSE(window->modelPages()->widget(static_cast<int>(ModelPage::Markanvandning))->toolTip().isEmpty());

    ASSERT_TRUE(reset->isEnabled());
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_FALSE(t.ws.model.HuntMode);
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 0);
    ASSERT_TRUE(settle()) << "the model runs again";
    EXPECT_TRUE(window->widget(WidgetId::PanelTeoriUpper)->isEnabled());
    for (QTabWidget* tabs : {window->modelPages(), window->secondPages()})
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_TRUE(tabs->widget(i)->toolTip().isEmpty()) << tabs->tabText(i).toStdString();
    EXPECT_EQ(shown(evaluation, 1, 1), "");
    EXPECT_FALSE(window->widget(WidgetId::SpinButton1)->isEnabled());
}

TEST_F(HuntPages, TargetsAreTypedIntoTheComingSeasonsColumn)
{
    QTest::mouseClick(window->widget(WidgetId::SpeedButton1), Qt::LeftButton);
    ASSERT_EQ(t.ws.hunt.SeasonIndex, 1);
    TextGridView* targets = grid(WidgetId::StringGrid2);
    ASSERT_TRUE(targets->isEnabled());

    // A past season's target cannot be picked; the coming season's can.
    clickCell(targets, 1, 1);
    EXPECT_NE(view().targetsSelection, (GridSelection{1, 1}));
    clickCell(targets, 2, 1);
    EXPECT_EQ(view().targetsSelection, (GridSelection{2, 1}));

    // Letters never reach the cell; each digit does, and the column becomes the target.
    typeInto(targets, QStringLiteral("1x2"));
    EXPECT_EQ(t.ws.targets.TargetsGrid[2][1], "12");
    EXPECT_FLOAT_EQ(t.ws.targets.QuotaBulls, 12);
    EXPECT_EQ(shown(targets, 2, 1), "12");
    const int total = std::stoi(t.ws.targets.TargetsGrid[2][2]) + std::stoi(t.ws.targets.TargetsGrid[2][3]) + 12;
    EXPECT_EQ(shown(targets, 2, 4), std::to_string(total));
    EXPECT_TRUE(t.host.messages().empty());

    // The quota spin button acts on the target set now that hunting has begun.
    const float quota = t.ws.targets.QuotaPerKha;
    auto* spin = qobject_cast<ravik::ui::UpDownButtons*>(window->widget(WidgetId::SpinButton1));
    ASSERT_TRUE(spin->isEnabled());
    QTest::mouseClick(spin->upButton(), Qt::LeftButton);
    EXPECT_FLOAT_EQ(t.ws.targets.QuotaPerKha, quota + 0.1f);
    EXPECT_EQ(window->label(LabelId::LSpinn_Avskjutning)->text().toStdString(),
              view().label(LabelId::LSpinn_Avskjutning));
}

TEST_F(HuntPages, GoalsAreTypedAndUnmetOnesShowRed)
{
    TextGridView* goals = grid(WidgetId::Stringgrid5);
    showPages(ModelPage::Jaga, SecondPage::MalOchRegler, goals);
    QTest::keyClick(window.get(), Qt::Key_Right); // a season fills "Nuläge"
    ASSERT_FALSE(t.ws.goals.GoalsGrid[2][2].empty());

    clickCell(goals, 2, 2); // "Nuläge" is not a goal
    EXPECT_EQ(view().goalsSelection, GridSelection{});
    clickCell(goals, 1, 2);
    EXPECT_EQ(view().goalsSelection, (GridSelection{1, 2}));
    typeInto(goals, QStringLiteral("9a9"));
    EXPECT_EQ(t.ws.goals.GoalsGrid[1][2], "99");
    EXPECT_FLOAT_EQ(t.ws.targets.GoalBullShare, 40) << "read only at Enter";
    pressEnter(goals);
    EXPECT_FLOAT_EQ(t.ws.targets.GoalBullShare, 99);

    // The red cells are exactly the unmet goals; a bull share of 99 % is not met.
    const QColor red(185, 35, 35);
    ASSERT_TRUE(goalUnmet(t.ws.goals, 2, view().decimalSeparator));
    for (int row = 1; row < GoalsGridRows; ++row)
        EXPECT_EQ(goals->item(row, 2)->background().color() == red, goalUnmet(t.ws.goals, row, view().decimalSeparator))
            << row;
}

TEST_F(HuntPages, ARulesCellOpensTheRuleDialogAndSparaSetsTheInterval)
{
    TextGridView* rules = grid(WidgetId::StringGrid3);
    showPages(ModelPage::Jaga, SecondPage::MalOchRegler, rules);
    ravik::ui::RuleDialog* dialog = window->ruleDialog();
    ASSERT_NE(dialog, nullptr);

    clickCell(rules, 1, 3); // the cow rule on
    EXPECT_EQ(shown(rules, 1, 3), "Ja");
    EXPECT_EQ(shown(rules, 2, 3), "Klicka här för att sätta intervall");
    EXPECT_FALSE(dialog->isVisible());
    clickCell(rules, 2, 3);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Ange regel");
    EXPECT_EQ(dialog->fromList()->count(), 20);
    EXPECT_EQ(dialog->toList()->count(), 21);

    // "Från och med" 3; "Till och med" below it is set back to 3 with the message.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(dialog->fromList(), Qt::Key_Down);
    EXPECT_EQ(t.ws.rules.Dialog.From, 3);
    QTest::keyClick(dialog->toList(), Qt::Key_Down); // 2, before 3
    EXPECT_EQ(dialog->toList()->currentText().toStdString(), "3");
    ASSERT_EQ(t.host.messages().size(), 1u);
    EXPECT_EQ(t.host.messages()[0].text, "TILL-datum kan inte vara före FRÅN-datum!");
    QTest::keyClick(dialog->toList(), Qt::Key_Down);
    QTest::keyClick(dialog->toList(), Qt::Key_Down);

    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(t.ws.rules.CowRule.Active);
    EXPECT_TRUE(t.ws.rules.CowRule.IntervalSet);
    EXPECT_EQ(t.ws.rules.CowRule.Low, 3);
    EXPECT_EQ(t.ws.rules.CowRule.High, 5);
    EXPECT_EQ(shown(rules, 2, 3), "Från jaktvecka 3 t.o.m. jaktvecka 5");

    // Closing the dialog with Escape saves nothing.
    clickCell(rules, 2, 3);
    ASSERT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog->toList(), Qt::Key_Down);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(t.ws.rules.CowRule.High, 5);
}

TEST_F(HuntPages, HistoricalDataWarnsBeforeItChangesAndTheBoxesFollowTheMode)
{
    QCheckBox* history = window->checkBox(ControlId::chk_stats);
    for (ControlId id : {ControlId::chk_stats, ControlId::chk_save, ControlId::chk_biodata})
        EXPECT_FALSE(window->checkBox(id)->isVisibleTo(window.get())) << "normal mode";
    QTest::keyClick(window.get(), Qt::Key_F8);
    for (ControlId id : {ControlId::chk_stats, ControlId::chk_save, ControlId::chk_biodata}) {
        EXPECT_TRUE(window->checkBox(id)->isVisibleTo(window.get()));
        EXPECT_FALSE(window->checkBox(id)->toolTip().isEmpty());
    }
    ASSERT_TRUE(waitFor([&] { return history->isVisible(); }));

    // No area loaded: the warning, and the box changes all the same.
    QTest::mouseClick(history, Qt::LeftButton, {}, QPoint(8, history->height() / 2));
    ASSERT_EQ(t.host.messages().size(), 1u);
    EXPECT_EQ(t.host.messages()[0].text, "Du måste först läsa in historiska data!");
    EXPECT_EQ(t.ws.controls[ControlId::chk_stats], 1);
    EXPECT_TRUE(history->isChecked());
    QTest::mouseClick(history, Qt::LeftButton, {}, QPoint(8, history->height() / 2));
    EXPECT_EQ(t.ws.controls[ControlId::chk_stats], 0);
    EXPECT_EQ(t.host.messages().size(), 1u) << "a ticked box without a hunt warns of nothing";
}
