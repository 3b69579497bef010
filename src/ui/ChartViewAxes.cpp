// The chart's value axes: their ranges, titles and formats, and label spacing that fits the
// plot's size.

#include "ui/ChartView.h"

#include "ui/ChartStyle.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace ravik::ui {

namespace {

// The distance between labelled ticks: the chart's own, or a multiple of it (2, 5, 10, 20, ...)
// when its labels would not fit beside each other along `lengthPixels`.
double readableInterval(const ravik::ChartAxis& s, double lengthPixels, double labelPixels)
{
    if (s.tickInterval <= 0 || lengthPixels <= 0 || labelPixels <= 0 || s.max <= s.min)
        return s.tickInterval;
    const double fit = std::max(2.0, std::floor(lengthPixels / labelPixels));
    for (double scale = 1; scale < 1e9; scale *= 10)
        for (double f : {1.0, 2.0, 5.0}) {
            const double interval = s.tickInterval * f * scale;
            if ((s.max - s.min) / interval <= fit)
                return interval;
        }
    return s.tickInterval;
}

void applyAxis(QValueAxis* a, const ravik::ChartAxis& s, double interval)
{
    const QString title = QString::fromStdString(s.title);
    if (a->titleText() != title)
        a->setTitleText(title);
    if (a->min() != s.min || a->max() != s.max)
        a->setRange(s.min, s.max);
    const QString format = QStringLiteral("%.%1f").arg(s.decimals);
    if (a->labelFormat() != format)
        a->setLabelFormat(format);
    if (interval > 0) {
        if (a->tickType() != QValueAxis::TicksDynamic)
            a->setTickType(QValueAxis::TicksDynamic);
        if (a->tickAnchor() != s.tickAnchor)
            a->setTickAnchor(s.tickAnchor);
        if (a->tickInterval() != interval)
            a->setTickInterval(interval);
    } else {
        a->setTickType(QValueAxis::TicksFixed);
        a->setTickCount(5);
    }
}

} // namespace

void ChartView::applyAxes()
{
    // Label spacing depends on the plot's size, which depends on the labels: one pass at a time.
    if (m_applyingAxes)
        return;
    m_applyingAxes = true;
    const QRectF plot = m_chart->plotArea();
    auto along = [&](QValueAxis* a, const ravik::ChartAxis& s, bool horizontal) {
        const QFontMetrics metrics(a->labelsFont());
        double label = metrics.height() * 1.6;
        if (horizontal) {
            const QString widest = QString::number(std::max(std::abs(s.min), std::abs(s.max)), 'f', s.decimals);
            label = metrics.horizontalAdvance(widest) + metrics.horizontalAdvance(QLatin1Char('0')) + 4;
        }
        applyAxis(a, s, readableInterval(s, horizontal ? plot.width() : plot.height(), label));
    };
    along(m_bottom, m_axes[0], true);
    applyMagnitudeLabels(m_axes[0]);
    along(m_left, m_axes[1], false);
    if (m_right)
        along(m_right, m_axes[2], false);
    m_applyingAxes = false;
}

void ChartView::applyMagnitudeLabels(const ravik::ChartAxis& s)
{
    const bool on = s.magnitudes && m_bottom->isVisible() && s.max > s.min;
    m_bottom->setLabelsVisible(!on);
    if (!on) {
        if (m_magnitudes)
            m_magnitudes->setVisible(false);
        m_chart->setMargins(QMargins(2, 2, 2, 2));
        return;
    }
    if (!m_magnitudes) {
        m_magnitudes = new QCategoryAxis;
        styleValueAxis(m_magnitudes);
        m_magnitudes->setLabelsFont(m_bottom->labelsFont());
        m_magnitudes->setGridLineVisible(false);
        m_magnitudes->setLineVisible(false);
        m_magnitudes->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        m_magnitudes->setTruncateLabels(false);
        m_chart->addAxis(m_magnitudes, Qt::AlignBottom);
    }
    m_magnitudes->setVisible(true);
    m_magnitudes->setLabelsFont(m_bottom->labelsFont());
    // The ticks m_bottom draws: from its anchor at its interval, or five spread over the range.
    std::vector<double> ticks;
    if (m_bottom->tickType() == QValueAxis::TicksDynamic && m_bottom->tickInterval() > 0) {
        const double step = m_bottom->tickInterval();
        const double first = m_bottom->tickAnchor() + std::ceil((s.min - m_bottom->tickAnchor()) / step - 1e-9) * step;
        for (double v = first; v <= s.max + step * 1e-9 && ticks.size() < 200; v += step)
            ticks.push_back(v);
    } else {
        const int count = std::max(2, m_bottom->tickCount());
        for (int i = 0; i < count; ++i)
            ticks.push_back(s.min + (s.max - s.min) * i / (count - 1));
    }
    const QLocale locale = chartLocale(m_separator);
    for (const QString& label : m_magnitudes->categoriesLabels())
        m_magnitudes->remove(label);
    m_magnitudes->setStartValue(s.min - (s.max - s.min));
    for (double v : ticks) {
        QString label = locale.toString(std::abs(v), 'f', s.decimals);
        // Category labels must differ: the negative side's carry an invisible mark.
        if (v < 0)
            label += QChar(0x200B);
        m_magnitudes->append(label, v);
    }
    m_magnitudes->setRange(s.min, s.max);
    // A label on the right end stands half outside the plot: room for it, as the value axis
    // keeps for its own.
    const QFontMetrics metrics(m_magnitudes->labelsFont());
    const int half = metrics.horizontalAdvance(locale.toString(std::abs(s.max), 'f', s.decimals)) / 2 + 2;
    if (m_chart->margins().right() != half)
        m_chart->setMargins(QMargins(2, 2, half, 2));
}

} // namespace ravik::ui
