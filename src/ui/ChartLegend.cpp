/*
 * Lays out a chart's legend as a grid that is filled row by row, with one label or check box for
 * each chosen series of a chart state. `rebuild` decides which series get entries and makes the
 * widgets again only when that choice changes; on every call it then refreshes the boxes' ticks
 * and the background. `m_series` and `m_entries` run in step: position k of one names the series
 * of the other's widget, and `entry` uses that to find a series' widget.
 */
#include "ui/ChartLegend.h"

#include "ui/ChartStyle.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>

#include <algorithm>

namespace ravik::ui {

ChartLegend::ChartLegend(QWidget* parent) : QWidget(parent), m_layout(new QGridLayout(this))
{
    setAutoFillBackground(true);
    m_layout->setContentsMargins(8, 0, 8, 4);
    m_layout->setHorizontalSpacing(14);
    m_layout->setVerticalSpacing(1);
    // Stays hidden until `rebuild` finds entries to show.
    hide();
}

void ChartLegend::setPixelSize(int pixels)
{
    if (m_pixels == pixels)
        return;
    m_pixels = pixels;
    // The size goes on the widget's font, which the child labels and boxes inherit and which
    // `rebuild` reads to size the swatches.
    QFont f = font();
    f.setPixelSize(pixels);
    setFont(f);
}

void ChartLegend::rebuild(const ravik::ChartState& s)
{
    // Zero or negative columns hide the legend, which also keeps the division and remainder below
    // away from zero.
    if (s.legendColumns <= 0) {
        hide();
        return;
    }
    // Active series with points; with boxes every series, so a hidden one can be shown again.
    std::vector<int> shown;
    for (std::size_t i = 0; i < s.series.size(); ++i) {
        const ravik::ChartSeries& cs = s.series[i];
        if (cs.inLegend && (s.legendCheckBoxes || (cs.active && !cs.points.empty())))
            shown.push_back(static_cast<int>(i));
    }
    // Widgets are deleted and made again only when the list of series changes; a change of ticks
    // alone keeps them.
    if (shown != m_series) {
        for (QWidget* w : m_entries)
            delete w;
        m_entries.clear();
        m_series = shown;
        // The swatch is four pixels shorter than a text line but never below 8: a 20-pixel line
        // gives 16.
        const int swatchSize = std::max(8, QFontMetrics(font()).height() - 4);
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const int i = shown[k];
            const ravik::ChartSeries& cs = s.series[static_cast<std::size_t>(i)];
            const QString title = QString::fromStdString(cs.title);
            QWidget* entry = nullptr;
            if (s.legendCheckBoxes) {
                auto* box = new QCheckBox(title, this);
                box->setIcon(QIcon(swatch(colour(cs.colour), swatchSize)));
                connect(box, &QCheckBox::toggled, this, [this, i](bool on) { emit toggled(i, on); });
                entry = box;
            } else {
                auto* label = new QLabel(this);
                const QColor c = colour(cs.colour);
                // Dark colours, with a value below 160, are made 40 % lighter so the square stands
                // out on the dark background; the title is escaped because the label shows rich
                // text.
                label->setText(QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;%2")
                                   .arg(c.lighter(c.value() < 160 ? 140 : 100).name(), title.toHtmlEscaped()));
                entry = label;
            }
            QPalette p = entry->palette();
            p.setColor(QPalette::WindowText, AxisText);
            entry->setPalette(p);
            // Entries fill the rows from left to right: with 3 columns, entry 4 goes to row 1,
            // column 1.
            m_layout->addWidget(entry, static_cast<int>(k) / s.legendColumns,
                                      static_cast<int>(k) % s.legendColumns, Qt::AlignLeft);
            m_entries.push_back(entry);
        }
    }
    for (std::size_t k = 0; k < m_series.size() && k < m_entries.size(); ++k)
        if (auto* box = qobject_cast<QCheckBox*>(m_entries[k])) {
            // Signals are blocked so that setting a box from the state does not send `toggled`
            // back out.
            const QSignalBlocker block(box);
            box->setChecked(s.series[static_cast<std::size_t>(m_series[k])].active);
        }
    QPalette p = palette();
    p.setColor(QPalette::Window, colour(s.background));
    setPalette(p);
    setVisible(!m_entries.empty());
}

QWidget* ChartLegend::entry(int series) const
{
    for (std::size_t k = 0; k < m_series.size() && k < m_entries.size(); ++k)
        if (m_series[k] == series)
            return m_entries[k];
    return nullptr;
}

} // namespace ravik::ui
