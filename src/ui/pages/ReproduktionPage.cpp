#include "ui/pages/ReproduktionPage.h"

#include "app/BarEditors.h"
#include "ui/ChartView.h"

#include <QCheckBox>
#include <QHBoxLayout>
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
            ravik::FecundityBarClick(ws, static_cast<int>(position),
                                     left ? ravik::MouseButton::Left : ravik::MouseButton::Right);
        });
    });
    layout->addWidget(fecundity, 1);

    QWidget* panel = widgets.makePanel(WidgetId::PanelReproduktion);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(widgets.makeStatic(WidgetId::LCaptionSexratio));
    row->addWidget(widgets.makeSlider(ControlId::trk_sexratio), 1);
    row->addWidget(widgets.makeLabel(LabelId::LSexratio));
    row->addSpacing(12);
    row->addWidget(widgets.makeCheckBox(ControlId::chk_fekunditet));
    layout->addWidget(panel);
}

} // namespace ravik::ui
