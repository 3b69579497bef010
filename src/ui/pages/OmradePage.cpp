#include "ui/pages/OmradePage.h"
#include "app/state/Workspace.h"

#include "ui/AreaPageView.h"
#include "ui/TextGridView.h"
#include "ui/UpDownButtons.h"
#include "ui/pages/SurveyGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravik::ui {

using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

namespace {

QHBoxLayout* startYearRow(PageWidgets& widgets, QComboBox*& list)
{
    auto* start = new QHBoxLayout;
    start->addWidget(widgets.makeStatic(WidgetId::LStartar));
    auto* years = new QComboBox;
    years->setObjectName(QStringLiteral("Combo_Startyear"));
    years->setMinimumWidth(70);
    const Dispatch dispatch = widgets.dispatch();
    QObject::connect(years, &QComboBox::currentIndexChanged, years, [dispatch](int i) {
        dispatch([&](ravik::Workspace& ws) { ws.controls.userSet(ControlId::Combo_Startyear, i); });
    });
    widgets.addControl(ControlId::Combo_Startyear, years);
    list = years;
    start->addWidget(years);
    start->addWidget(widgets.makeButton(WidgetId::btn_nykalib));
    start->addWidget(widgets.makeButton(WidgetId::btn_helpOmrade));
    start->addStretch(1);
    return start;
}

QGridLayout* adjusters(PageWidgets& widgets)
{
    // Each adjuster: its caption, its spin button and its value, with room between the value
    // of the first and the caption of the second.
    auto* adjust = new QGridLayout;
    adjust->setHorizontalSpacing(6);
    adjust->addWidget(widgets.makeStatic(WidgetId::LJusteraReproduktion), 0, 0);
    adjust->addWidget(widgets.makeSpinButton(WidgetId::Spin_density), 0, 1);
    adjust->addWidget(widgets.makeLabel(LabelId::Lwinterdensity), 0, 2);
    adjust->setColumnMinimumWidth(3, 12);
    adjust->addWidget(widgets.makeStatic(WidgetId::LJusteraSommarstam), 0, 4);
    adjust->addWidget(widgets.makeSpinButton(WidgetId::Spin_algbonitet), 0, 5);
    adjust->addWidget(widgets.makeLabel(LabelId::LAlgbonitet), 0, 6);
    adjust->setColumnStretch(7, 1);
    return adjust;
}

} // namespace

OmradePage::OmradePage(const ravik::MainWindowState& state, PageWidgets& widgets)
{
    QWidget* panel = widgets.makePanel(WidgetId::PanelOmrade);
    auto* layout = pageColumn(panel);
    QLabel* area = widgets.makeLabel(LabelId::LOmrade);
    area->setStyleSheet(QStringLiteral("font-weight: bold;"));
    area->setWordWrap(true); // long area names
    layout->addWidget(area);
    layout->addLayout(startYearRow(widgets, m_startYears));

    TextGridView* grid = widgets.makeGrid(WidgetId::StringGrid6, 4, 6);
    m_grid = grid;
    grid->setCellSource([&state](int c, int r) { return state.areaGrid.cell(c, r); });
    // With large text the longest row titles take two lines rather than being cut.
    grid->setWordWrap(true);
    // The statistics group shows once an area is imported.
    m_statistics = new QGroupBox;
    m_statistics->setObjectName(QStringLiteral("GroupStatistik"));
    auto* statistics = new QVBoxLayout(m_statistics);
    statistics->setContentsMargins(2, 2, 2, 2);
    statistics->addWidget(grid);
    layout->addWidget(m_statistics, 3);
    m_surveys = new SurveyGroup(widgets.dispatch());
    layout->addWidget(m_surveys, 2);
    layout->addLayout(adjusters(widgets));

    auto* expert = new QHBoxLayout;
    expert->addWidget(widgets.makeCheckBox(ControlId::chk_simbonitet));
    expert->addWidget(widgets.makeCheckBox(ControlId::chk_trimming));
    expert->addStretch(1);
    layout->addLayout(expert);
    fillWithScrolled(this, panel);
}

void OmradePage::render(const ravik::MainWindowState& state, int startYear)
{
    renderStartYears(m_startYears, state.areaPage, startYear);
    renderStatisticsGroup(m_statistics, state.areaPage);
    // Whole lines in every row of the statistics, whatever the table "Inventeringar" under it
    // would take on a small screen (the text's height follows "Stor text").
    m_grid->setMinimumHeight(6 * (m_grid->fontMetrics().height() + 1) + 2);
    m_surveys->render(state.areaPage);
}

} // namespace ravik::ui
