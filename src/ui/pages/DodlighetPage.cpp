#include "ui/pages/DodlighetPage.h"

#include "ui/ChartView.h"
#include "ui/UpDownButtons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ravik::ui {

using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

namespace {

QGroupBox* calvesGroup(PageWidgets& widgets)
{
    QGroupBox* calves = widgets.makeGroup(WidgetId::GroupKalvdodlighet);
    auto* layout = new QGridLayout(calves);
    layout->addWidget(widgets.captionOf(ControlId::Trk_kalvdodlighetsommar), 0, 0);
    layout->addWidget(widgets.makeUpDown(ControlId::Trk_kalvdodlighetsommar), 1, 0);
    layout->addWidget(widgets.captionOf(ControlId::Trk_Kalvdodlighetvinter), 0, 1);
    layout->addWidget(widgets.makeUpDown(ControlId::Trk_Kalvdodlighetvinter), 1, 1);
    layout->addWidget(widgets.makeLabel(LabelId::LKalvdodlighet), 2, 0, 1, 2);
    return calves;
}

} // namespace

DodlighetPage::DodlighetPage(PageWidgets& widgets)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(widgets.makeChart(ravik::ChartId::Chart7), 3);

    QWidget* panel = widgets.makePanel(WidgetId::PanelDodlighet);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    int row = 0;
    // The labels beside the bull and female up-downs are their captions too ("Tjur", then the rate).
    for (auto [id, value] : {std::pair{ControlId::trk_tjurdodlighet, LabelId::LTjurdodlighet},
                             std::pair{ControlId::trk_kododlighet, LabelId::LKododlighet}}) {
        grid->addWidget(widgets.makeUpDown(id), row, 1);
        grid->addWidget(widgets.makeLabel(value), row++, 2);
    }
    // Beside the mortality rates: "?" opens the window "Hälsa och dödlighet", "i" tells what the
    // rates of other mortality mean.
    grid->addWidget(widgets.makeButton(WidgetId::btn_helpHalsa), 0, 3);
    grid->addWidget(widgets.makeButton(WidgetId::btn_helpDodlighet), 1, 3);
    grid->addWidget(calvesGroup(widgets), row++, 0, 1, 4);
    grid->addWidget(widgets.makeUpDown(ControlId::trk_korisk), row, 1);
    grid->addWidget(widgets.makeLabel(LabelId::LKorisk), row++, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    auto* scroll = new QWidget;
    fillWithScrolled(scroll, panel);
    layout->addWidget(scroll, 2);
}

} // namespace ravik::ui
