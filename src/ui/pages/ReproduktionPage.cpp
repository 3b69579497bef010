/*
 * Builds the reproduction page: the fecundity chart above a panel with the sex-ratio slider and
 * the fecundity check box. Presses on the chart go to the core as bar clicks.
 */
#include "ui/pages/ReproduktionPage.h"

#include "app/model/BarEditors.h"
#include "app/state/Workspace.h"
#include "ui/ChartView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace ravik::ui {

using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

ReproduktionPage::ReproduktionPage(PageWidgets& widgets)
{
    auto* layout = pageColumn(this);
    ChartView* fecundity = widgets.makeChart(ravik::ChartId::Chart6);
    const Dispatch dispatch = widgets.dispatch();
    connect(fecundity, &ChartView::pressed, this, [dispatch](double position, double, bool left) {
        dispatch([&](ravik::Workspace& ws) {
            // The press position is truncated to a bar index, so 2.7 selects bar 2. The second
            // coordinate is ignored, and the left flag picks the mouse button.
            ravik::FecundityBarClick(ws, static_cast<int>(position),
                                     left ? ravik::MouseButton::Left : ravik::MouseButton::Right);
        });
    });
    layout->addWidget(fecundity, 1);

    QWidget* panel = widgets.makePanel(WidgetId::PanelReproduktion);
    // The sex ratio on one line, the check box under it: on one line they do not fit with
    // large text.
    auto* rows = new QGridLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(widgets.makeStatic(WidgetId::LCaptionSexratio), 0, 0);
    rows->addWidget(widgets.makeSlider(ControlId::trk_sexratio), 0, 1);
    rows->addWidget(widgets.makeLabel(LabelId::LSexratio), 0, 2);
    // The check box gets its own row across all three columns.
    rows->addWidget(widgets.makeCheckBox(ControlId::chk_fekunditet), 1, 0, 1, 3);
    // Column 1 stretches, so the slider takes the width its caption and value leave.
    rows->setColumnStretch(1, 1);
    layout->addWidget(panel);
}

} // namespace ravik::ui
