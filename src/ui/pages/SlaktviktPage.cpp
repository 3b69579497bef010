/*
 * Builds the slaughter-weight page: the weight chart above a panel with the cows' and the bulls'
 * weight constants. Presses on the chart go to the core as bar clicks.
 */
#include "ui/pages/SlaktviktPage.h"

#include "app/model/BarEditors.h"
#include "app/state/Workspace.h"
#include "ui/ChartView.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace ravik::ui {

using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

SlaktviktPage::SlaktviktPage(PageWidgets& widgets)
{
    auto* layout = pageColumn(this);
    ChartView* weights = widgets.makeChart(ravik::ChartId::Chart4);
    const Dispatch dispatch = widgets.dispatch();
    connect(weights, &ChartView::pressed, this, [dispatch](double position, double offset, bool left) {
        // Two bars share each age: the females' on the left half, the males' on the right.
        const int series = offset < 0 ? 0 : 1;
        // An offset of -0.2 picks series 0, the females, and an offset of 0 or more picks series
        // 1. The position is truncated to the age index.
        dispatch([&](ravik::Workspace& ws) {
            ravik::WeightBarClick(ws, series, static_cast<int>(position),
                                  left ? ravik::MouseButton::Left : ravik::MouseButton::Right);
        });
    });
    layout->addWidget(weights, 1);

    QWidget* panel = widgets.makePanel(WidgetId::PanelSlaktvikt);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Column 0 holds the cows' caption, slider and value in rows 0 to 2, and column 1 holds the
    // bulls' in the same rows.
    grid->addWidget(widgets.makeStatic(WidgetId::LCaptionSlaktviktko), 0, 0);
    grid->addWidget(widgets.makeSlider(ControlId::Trk_Slaktviktko), 1, 0);
    grid->addWidget(widgets.makeLabel(LabelId::LSlaktviktkonstko), 2, 0);
    grid->addWidget(widgets.makeStatic(WidgetId::LCaptionSlaktvikttjur), 0, 1);
    grid->addWidget(widgets.makeSlider(ControlId::trk_slaktvikttjur), 1, 1);
    grid->addWidget(widgets.makeLabel(LabelId::LSlaktviktkonsttjur), 2, 1);
    layout->addWidget(panel);
}

} // namespace ravik::ui
