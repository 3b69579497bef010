/*
 * Builds the predator page: the predator chart, drawn on with the mouse, beside a panel with the
 * wolves' and the bears' kill-rate controls and a help button. The chart's press, move and release
 * are forwarded through dispatch to the core's predator-chart handlers. Press and release carry
 * the mouse button; a move carries only the x position and both values.
 */
#include "ui/pages/RovdjurPage.h"

#include "app/model/BarEditors.h"
#include "app/model/PredatorChart.h"
#include "app/state/Workspace.h"
#include "ui/ChartView.h"
#include "ui/UpDownButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravik::ui {

using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

namespace {

ravik::MouseButton button(bool left)
{
    // Any press that is not the left one counts as the right button.
    return left ? ravik::MouseButton::Left : ravik::MouseButton::Right;
}

// Wolves are drawn with the left button, bears with the right.
ChartView* predatorChart(PageWidgets& widgets)
{
    ChartView* predators = widgets.makeChart(ravik::ChartId::Chart10);
    predators->setDrawing(true);
    const Dispatch dispatch = widgets.dispatch();
    QObject::connect(predators, &ChartView::drawPressed, predators, [dispatch](bool left, double x, double wolves, double bears) {
        dispatch([&](ravik::Workspace& ws) { ravik::PredatorChartMouseDown(ws, button(left), x, wolves, bears); });
    });
    QObject::connect(predators, &ChartView::drawMoved, predators, [dispatch](double x, double wolves, double bears) {
        dispatch([&](ravik::Workspace& ws) { ravik::PredatorChartMouseMove(ws, x, wolves, bears); });
    });
    QObject::connect(predators, &ChartView::drawReleased, predators, [dispatch](bool left) {
        dispatch([&](ravik::Workspace& ws) { ravik::PredatorChartMouseUp(ws, button(left)); });
    });
    return predators;
}

} // namespace

RovdjurPage::RovdjurPage(PageWidgets& widgets)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The chart takes three fifths of the spare width and the controls two.
    layout->addWidget(predatorChart(widgets), 3);

    QWidget* panel = widgets.makePanel(WidgetId::PanelRovdjur);
    auto* column = pageColumn(panel, 0);
    for (auto [id, value] : {std::pair{ControlId::Trk_vargmortalitet, LabelId::LVargmortalitet},
                             std::pair{ControlId::Trk_bjornmortalitet, LabelId::LBjornmortalitet}}) {
        QLabel* caption = widgets.captionOf(id);
        // The caption takes more lines rather than widening the panel.
        caption->setWordWrap(true);
        column->addWidget(caption);
        auto* row = new QHBoxLayout;
        row->addWidget(widgets.makeUpDown(id));
        // Stretch 1 gives the value label the width the up-down buttons leave.
        row->addWidget(widgets.makeLabel(value), 1);
        column->addLayout(row);
    }
    column->addWidget(widgets.makeButton(WidgetId::btn_helpRovdjur));
    column->addStretch(1);
    auto* scroll = new QWidget;
    // The panel goes into the page through the plain widget scroll, which fillWithScrolled fills
    // with it.
    fillWithScrolled(scroll, panel);
    layout->addWidget(scroll, 2);
}

} // namespace ravik::ui
