/*
 * Builds the page of goals and rules as a column of two grids read from the window state: the
 * goals grid on top, editable in the cells the core allows and marking goals not met, and the
 * rules grid below. Clicks, typed text, Enter and cell presses go through the page's dispatch to
 * core handlers, which change the workspace. The grids only read the state, so the state must
 * outlive the page.
 */
#include "ui/pages/MalOchReglerPage.h"

#include "app/seasons/RuleHandlers.h"
#include "app/state/Workspace.h"
#include "ui/TextGridView.h"

#include <QVBoxLayout>

namespace ravik::ui {

using ravik::WidgetId;

namespace {

TextGridView* goalsTable(const ravik::MainWindowState& state, PageWidgets& widgets)
{
    TextGridView* goals = widgets.makeGrid(WidgetId::Stringgrid5, ravik::GoalsGridColumns, ravik::GoalsGridRows);
    goals->setCellSource([&state](int c, int r) { return state.goalsGrid.cell(c, r); });
    goals->setFixedTitles(true, true);
    goals->setEditing([](int c, int r) { return ravik::Stringgrid5CanSelect(c, r); }, [&state](char32_t key) {
        return ravik::Stringgrid5KeyAllowed(key, state.decimalSeparator);
    });
    // The "Nuläge" cell of a goal that is not met.
    goals->setMarked([&state](int c, int r) {
        // The bounds check keeps r inside goalsUnmet. With c = 2 and r = 3 the cell is marked when
        // goalsUnmet[3] is set, and r = -1 is never read.
        return c == 2 && r >= 0 && r < ravik::GoalsGridRows && state.goalsUnmet[static_cast<std::size_t>(r)];
    });
    const Dispatch dispatch = widgets.dispatch();
    QObject::connect(goals, &TextGridView::cellChosen, goals, [dispatch](int c, int r) {
        // The inner lambda takes c and r by reference, so dispatch has to run it before the
        // handler returns.
        dispatch([&](ravik::Workspace& ws) { ravik::Stringgrid5Click(ws, c, r); });
    });
    QObject::connect(goals, &TextGridView::textEdited, goals, [dispatch](int c, int r, const QString& typed) {
        dispatch([&](ravik::Workspace& ws) { ravik::Stringgrid5SetEditText(ws.goals, c, r, typed.toStdString()); });
    });
    QObject::connect(goals, &TextGridView::enterPressed, goals, [dispatch](int, int) {
        dispatch([](ravik::Workspace& ws) { ravik::Stringgrid5KeyEnter(ws); });
    });
    return goals;
}

TextGridView* rulesTable(const ravik::MainWindowState& state, PageWidgets& widgets)
{
    TextGridView* rules = widgets.makeGrid(WidgetId::StringGrid3, ravik::RulesGridColumns, ravik::RulesGridRows);
    rules->setCellSource([&state](int c, int r) { return state.rulesGrid.cell(c, r); });
    rules->setFixedTitles(true, true);
    const Dispatch dispatch = widgets.dispatch();
    QObject::connect(rules, &QTableWidget::cellPressed, rules, [dispatch](int row, int column) {
        // cellPressed gives the row before the column, while the core takes the column first,
        // hence the swapped order.
        dispatch([&](ravik::Workspace& ws) { ravik::StringGrid3SelectCell(ws, column, row); });
    });
    return rules;
}

} // namespace

MalOchReglerPage::MalOchReglerPage(const ravik::MainWindowState& state, PageWidgets& widgets)
{
    auto* layout = pageColumn(this, 0);
    layout->setSpacing(4);
    layout->addWidget(goalsTable(state, widgets));
    // Only the rules table gets a stretch, so it takes the height the goals table leaves.
    layout->addWidget(rulesTable(state, widgets), 1);
}

} // namespace ravik::ui
