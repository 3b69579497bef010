/*
 * Builds the land-use page: the land-use chart on the left and, on the right, a panel holding the
 * areas group and the quality group. All of these widgets are made through PageWidgets by id.
 */
#include "ui/pages/MarkanvandningPage.h"

#include "ui/ChartView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace ravik::ui {

using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

namespace {

QGroupBox* areasGroup(PageWidgets& widgets)
{
    QGroupBox* areas = widgets.makeGroup(WidgetId::GroupArealer);
    auto* layout = new QGridLayout(areas);
    int row = 0;
    for (ControlId id : {ControlId::trk_ungskog, ControlId::trk_impediment, ControlId::Trk_ungskogskonstant}) {
        layout->addWidget(widgets.captionOf(id), row, 0);
        // row++ after each slider puts the three sliders in rows 0 to 2, so the constant's label
        // below them takes row 3 across both columns.
        layout->addWidget(widgets.makeSlider(id), row++, 1);
    }
    layout->addWidget(widgets.makeLabel(LabelId::LUnskogskonstant), row++, 0, 1, 2);
    // The help button sits in a third column, beside the first slider.
    layout->addWidget(widgets.makeButton(WidgetId::btn_helpArealer), 0, 2);
    return areas;
}

QGroupBox* qualityGroup(PageWidgets& widgets)
{
    QGroupBox* quality = widgets.makeGroup(WidgetId::GroupKvalitet);
    auto* layout = new QGridLayout(quality);
    layout->addWidget(widgets.makeSlider(ControlId::Trk_barkraftovrig), 0, 0);
    layout->addWidget(widgets.makeButton(WidgetId::btn_helpKvalitet), 0, 1);
    // Both labels span the slider's and the button's columns.
    layout->addWidget(widgets.makeLabel(LabelId::LBarkraftovrigmark), 1, 0, 1, 2);
    layout->addWidget(widgets.makeLabel(LabelId::LAlgbonitetChange), 2, 0, 1, 2);
    return quality;
}

} // namespace

MarkanvandningPage::MarkanvandningPage(PageWidgets& widgets)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Stretch 3 for the chart against 2 for the panel gives the chart three fifths of the spare
    // width.
    layout->addWidget(widgets.makeChart(ravik::ChartId::Chart3), 3);

    QWidget* panel = widgets.makePanel(WidgetId::PanelMarkanvandning);
    auto* panelLayout = pageColumn(panel, 0);
    panelLayout->addWidget(areasGroup(widgets));
    panelLayout->addWidget(qualityGroup(widgets));
    // The stretch keeps both groups at the top of the panel.
    panelLayout->addStretch(1);
    layout->addWidget(panel, 2);
}

} // namespace ravik::ui
