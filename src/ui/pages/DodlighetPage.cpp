#include "ui/pages/DodlighetPage.h"

#include "ui/ChartView.h"
#include "ui/UpDownButtons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace ravik::ui {

using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

namespace {

/// A label whose text holds one value per column, the values parted by a run of spaces
/// ("3%     3%"): each value is drawn under the left edge of its column's widget, so the winter
/// value stands under "Vinter" at every text size. Another text is drawn as a plain label.
class ColumnValuesLabel : public QLabel
{
public:
    explicit ColumnValuesLabel(std::vector<const QWidget*> columns) : m_columns(std::move(columns)) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        static const QRegularExpression Gap(QStringLiteral("\\s{2,}"));
        const QStringList values = text().split(Gap, Qt::SkipEmptyParts);
        if (values.size() != static_cast<qsizetype>(m_columns.size()) ||
            std::find(m_columns.begin(), m_columns.end(), nullptr) != m_columns.end()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const int x = m_columns[i]->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
            p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                       values[static_cast<qsizetype>(i)]);
        }
    }

private:
    std::vector<const QWidget*> m_columns;
};

QGroupBox* calvesGroup(PageWidgets& widgets)
{
    QGroupBox* calves = widgets.makeGroup(WidgetId::GroupKalvdodlighet);
    auto* layout = new QGridLayout(calves);
    QLabel* summer = widgets.captionOf(ControlId::Trk_kalvdodlighetsommar);
    QLabel* winter = widgets.captionOf(ControlId::Trk_Kalvdodlighetvinter);
    layout->addWidget(summer, 0, 0);
    layout->addWidget(widgets.makeUpDown(ControlId::Trk_kalvdodlighetsommar), 1, 0);
    layout->addWidget(winter, 0, 1);
    layout->addWidget(widgets.makeUpDown(ControlId::Trk_Kalvdodlighetvinter), 1, 1);
    layout->addWidget(widgets.addLabel(LabelId::LKalvdodlighet, new ColumnValuesLabel({summer, winter})), 2, 0, 1, 2);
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
