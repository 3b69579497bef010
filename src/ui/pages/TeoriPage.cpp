/*
 * Builds the theory page: an upper panel with the compute group and the set group side by side,
 * then a bold summary title and the summary grid. The grid reads from the window state, which must
 * outlive the page. The helpers only shape widgets made by PageWidgets, with tight margins,
 * sliders capped in height and wrapping labels, so the whole content fits with large text. The
 * content is then handed to fillWithScrolled.
 */
#include "ui/pages/TeoriPage.h"

#include "ui/TextGridView.h"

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

// The groups' rows close together, so the page holds them and the summary with large text.
void tight(QVBoxLayout* layout)
{
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(0);
}

// A track bar no higher than its handle.
QSlider* low(QSlider* slider)
{
    slider->setMaximumHeight(18);
    return slider;
}

// A label that takes a second line rather than widening its half of the page.
QLabel* wrapped(QLabel* label)
{
    label->setWordWrap(true);
    return label;
}

QGroupBox* computeGroup(PageWidgets& widgets)
{
    QGroupBox* compute = widgets.makeGroup(WidgetId::GroupBerakna);
    auto* layout = new QVBoxLayout(compute);
    tight(layout);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(widgets.makeButton(WidgetId::btn_berakna));
    buttons->addWidget(widgets.makeButton(WidgetId::btn_jaktareal));
    layout->addLayout(buttons);
    for (auto [id, value] :
         {std::pair{ControlId::trk_harvest, LabelId::LHarvest}, std::pair{ControlId::trk_reprod, LabelId::Lreprod}}) {
        // Each value label goes above its slider: first the harvest, then the reproduction.
        layout->addWidget(wrapped(widgets.makeLabel(value)));
        layout->addWidget(low(widgets.makeSlider(id)));
    }
    // The stretch keeps the rows at the top when the group beside it is taller.
    layout->addStretch(1);
    return compute;
}

QGroupBox* setGroup(PageWidgets& widgets)
{
    QGroupBox* set = widgets.makeGroup(WidgetId::GroupStallIn);
    auto* layout = new QVBoxLayout(set);
    tight(layout);
    for (auto [id, value] : {std::pair{ControlId::Trk_density, LabelId::LDensityset},
                             std::pair{ControlId::Trk_tjurandel, LabelId::LTjurandel},
                             std::pair{ControlId::Trk_Kalvskytte, LabelId::LKalvandel}}) {
        layout->addWidget(wrapped(widgets.makeLabel(value)));
        layout->addWidget(low(widgets.makeSlider(id)));
    }
    // After the three labelled sliders come two sliders under fixed captions, and last the
    // realised-density label, which has no slider.
    layout->addWidget(wrapped(widgets.makeStatic(WidgetId::LEtiskKalvjakt)));
    layout->addWidget(low(widgets.makeSlider(ControlId::trk_kviga)));
    layout->addWidget(wrapped(widgets.makeStatic(WidgetId::LTaggbegransning)));
    layout->addWidget(low(widgets.makeSlider(ControlId::trk_taggar)));
    layout->addWidget(wrapped(widgets.makeLabel(LabelId::LDensityreal)));
    layout->addStretch(1);
    return set;
}

} // namespace

TeoriPage::TeoriPage(const ravik::MainWindowState& state, PageWidgets& widgets)
{
    auto* content = new QWidget;
    auto* layout = pageColumn(content, 2);
    QWidget* upper = widgets.makePanel(WidgetId::PanelTeoriUpper);
    auto* groups = new QHBoxLayout(upper);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->addWidget(computeGroup(widgets), 1);
    // Stretch 1 on both groups splits the spare width equally between them.
    groups->addWidget(setGroup(widgets), 1);
    layout->addWidget(upper);

    QLabel* title = widgets.makeStatic(WidgetId::LSummaryTitle);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(title);
    TextGridView* grid = widgets.makeGrid(WidgetId::StringGrid1, 4, 8);
    grid->setCellSource([&state](int c, int r) { return state.summaryGrid.cell(c, r); });
    grid->setShowGrid(false);
    // Eight rows of the smallest text the window uses.
    grid->setMinimumHeight(8 * 14);
    // Stretch 1 gives the grid the height the groups and the title leave, above its minimum of 8 ×
    // 14 = 112 pixels.
    layout->addWidget(grid, 1);
    fillWithScrolled(this, content);
}

} // namespace ravik::ui
