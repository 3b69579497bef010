#include "ui/ChartView.h"

#include "ui/ChartLegend.h"
#include "ui/ChartStyle.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ravik::ui {

namespace {

// Title lines as the chart's rich-text title.
QString joined(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const std::string& l : lines)
        list << QString::fromStdString(l).toHtmlEscaped();
    return list.join(QStringLiteral("<br>"));
}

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

bool hasLabels(const ravik::ChartState& s)
{
    for (const ravik::ChartSeries& cs : s.series)
        for (const ravik::ChartPoint& p : cs.points)
            if (!p.label.empty())
                return true;
    return false;
}

bool hasLines(const ravik::ChartState& s)
{
    return std::any_of(s.series.begin(), s.series.end(),
                       [](const ravik::ChartSeries& cs) { return cs.kind != ravik::SeriesKind::Bar; });
}

} // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent)
{
    m_chart = new QChart;
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setTitleBrush(QBrush(Qt::white));
    m_chart->legend()->setLabelColor(AxisText);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setLocalizeNumbers(true);
    m_chart->setLocale(chartLocale(m_separator));
    QFont titleFont = m_chart->titleFont();
    titleFont.setPixelSize(12);
    titleFont.setBold(true);
    m_chart->setTitleFont(titleFont);

    m_bottom = new QValueAxis;
    m_left = new QValueAxis;
    for (QValueAxis* a : {m_bottom, m_left}) {
        styleValueAxis(a);
        a->setLabelFormat(QStringLiteral("%g"));
    }
    m_chart->addAxis(m_bottom, Qt::AlignBottom);
    m_chart->addAxis(m_left, Qt::AlignLeft);

    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->viewport()->installEventFilter(this);
    m_view->setMinimumSize(60, 60);

    m_subFoot = new QLabel(this);
    m_foot = new QLabel(this);
    for (QLabel* l : {m_subFoot, m_foot}) {
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        l->hide();
    }
    // The legend in columns, under the plot; it shows once a chart asks for it.
    m_legend = new ChartLegend(this);
    connect(m_legend, &ChartLegend::toggled, this, &ChartView::legendToggled);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_legend);
    layout->addWidget(m_subFoot);
    layout->addWidget(m_foot);

    connect(m_chart, &QChart::plotAreaChanged, this, [this] {
        applyAxes();
        placeValueMarks();
    });
}

void ChartView::setFontSizes(int axisPixels, int legendPixels)
{
    if (axisPixels > 0) {
        for (QAbstractAxis* a : std::initializer_list<QAbstractAxis*>{m_bottom, m_left, m_right, m_categories}) {
            if (!a)
                continue;
            QFont f = a->labelsFont();
            if (f.pixelSize() != axisPixels) {
                f.setPixelSize(axisPixels);
                a->setLabelsFont(f);
            }
        }
    }
    if (legendPixels > 0) {
        QFont f = m_chart->legend()->font();
        if (f.pixelSize() != legendPixels) {
            f.setPixelSize(legendPixels);
            m_chart->legend()->setFont(f);
        }
        m_legend->setPixelSize(legendPixels);
    }
}

void ChartView::setDecimalSeparator(char separator)
{
    m_separator = separator;
    const QLocale locale = chartLocale(separator);
    if (m_chart->locale() != locale || m_chart->locale().numberOptions() != locale.numberOptions())
        m_chart->setLocale(locale);
}

void ChartView::render(const ravik::ChartState& s)
{
    const QColor background = colour(s.background);
    if (m_chart->backgroundBrush().color() != background) {
        m_chart->setBackgroundBrush(background);
        m_view->setBackgroundBrush(background);
        QPalette p = m_subFoot->palette();
        p.setColor(QPalette::Window, background);
        m_subFoot->setPalette(p);
        m_foot->setPalette(p);
    }
    const QString title = s.titleVisible ? joined(s.title) : QString();
    if (m_chart->title() != title)
        m_chart->setTitle(title);

    const bool categories = hasLabels(s);
    m_bottom->setVisible(s.axesVisible && s.bottom.visible && !categories);
    m_left->setVisible(s.axesVisible && s.left.visible);
    if (s.right.visible && !m_right) {
        m_right = new QValueAxis;
        styleValueAxis(m_right);
        m_right->setGridLineVisible(false);
        m_chart->addAxis(m_right, Qt::AlignRight);
    }
    if (m_right)
        m_right->setVisible(s.axesVisible && s.right.visible);
    m_axes = {s.bottom, s.left, s.right};
    applyAxes();
    if (m_categories) {
        m_categories->setVisible(s.axesVisible && s.bottom.visible && categories);
        if (m_categories->titleText() != QString::fromStdString(s.bottom.title))
            m_categories->setTitleText(QString::fromStdString(s.bottom.title));
    }

    const QString foot = QString::fromStdString(s.foot);
    const QString subFoot = QString::fromStdString(s.subFoot);
    m_subFoot->setText(subFoot);
    m_subFoot->setVisible(s.subFootVisible && !subFoot.isEmpty());
    m_foot->setText(foot);
    m_foot->setVisible(s.footVisible && !foot.isEmpty());
    QFont footFont = m_foot->font();
    if (footFont.pixelSize() != s.footPixelSize) {
        footFont.setPixelSize(s.footPixelSize);
        m_foot->setFont(footFont);
    }
    QPalette footPalette = m_foot->palette();
    if (footPalette.color(QPalette::WindowText) != colour(s.footColour)) {
        footPalette.setColor(QPalette::WindowText, colour(s.footColour));
        m_foot->setPalette(footPalette);
    }

    if (s.revision != m_revision) {
        m_revision = s.revision;
        rebuildSeries(s);
        rebuildPie(s);
        m_legend->rebuild(s);
    }
    setEnabled(s.enabled);
}

void ChartView::rebuildSeries(const ravik::ChartState& s)
{
    if (s.series.empty())
        return;
    if (hasLabels(s)) {
        rebuildCategories(s);
        return;
    }
    if (hasLines(s)) {
        rebuildLines(s);
        return;
    }
    const bool empty = std::all_of(s.series.begin(), s.series.end(),
                                   [](const ravik::ChartSeries& cs) { return cs.points.empty(); });
    if (!m_series && empty)
        return;
    if (!m_series) {
        m_horizontal = s.horizontalBars;
        if (m_horizontal)
            m_series = new QHorizontalStackedBarSeries;
        else
            m_series = new QBarSeries;
        m_series->setBarWidth(s.series.size() > 1 && !m_horizontal ? 0.8 : 0.7);
        for (const ravik::ChartSeries& cs : s.series) {
            auto* set = new QBarSet(QString::fromStdString(cs.title));
            set->setColor(colour(cs.colour));
            set->setBorderColor(colour(cs.colour).darker(130));
            m_series->append(set);
            m_sets.push_back(set);
        }
        m_chart->addSeries(m_series);
        m_series->attachAxis(m_bottom);
        m_series->attachAxis(m_left);
        m_chart->legend()->setVisible(s.series.size() > 1);
    }
    // Bars are indexed by their position; positions without a point are empty.
    for (std::size_t i = 0; i < s.series.size() && i < m_sets.size(); ++i) {
        const auto& points = s.series[i].points;
        int count = 0;
        for (const ravik::ChartPoint& p : points)
            count = std::max(count, static_cast<int>(std::lround(m_horizontal ? p.y : p.x)) + 1);
        QList<qreal> values(count, 0.0);
        for (const ravik::ChartPoint& p : points) {
            const int index = static_cast<int>(std::lround(m_horizontal ? p.y : p.x));
            if (index >= 0)
                values[index] = m_horizontal ? p.x : p.y;
        }
        QBarSet* set = m_sets[i];
        if (set->count() == values.size()) {
            for (int k = 0; k < values.size(); ++k)
                if (set->at(k) != values[k])
                    set->replace(k, values[k]);
        } else {
            set->remove(0, set->count());
            set->append(values);
        }
    }
}

void ChartView::rebuildCategories(const ravik::ChartState& s)
{
    // Few bars, rebuilt whole: the views switch series on and off and change the layout.
    for (const ValueMark& m : m_marks)
        delete m.item;
    m_marks.clear();
    if (m_series) {
        m_chart->removeSeries(m_series);
        delete m_series;
        m_series = nullptr;
        m_sets.clear();
    }
    if (!m_categories) {
        m_categories = new QBarCategoryAxis;
        styleValueAxis(m_categories);
        QFont f = m_bottom->labelsFont();
        m_categories->setLabelsFont(f);
        m_chart->addAxis(m_categories, Qt::AlignBottom);
    }

    // The categories of the active series, in the order of their positions.
    std::vector<std::pair<double, std::string>> named;
    for (const ravik::ChartSeries& cs : s.series)
        if (cs.active)
            for (const ravik::ChartPoint& p : cs.points)
                if (std::none_of(named.begin(), named.end(), [&](const auto& n) { return n.second == p.label; }))
                    named.emplace_back(p.x, p.label);
    std::sort(named.begin(), named.end());
    QStringList categories;
    for (const auto& n : named)
        categories << QString::fromStdString(n.second);
    m_categories->clear();
    m_categories->append(categories);

    const bool stacked = s.barLayout == ravik::BarLayout::Stacked;
    m_series = stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries) : new QBarSeries;
    std::vector<const ravik::ChartSeries*> active;
    for (const ravik::ChartSeries& cs : s.series)
        if (cs.active)
            active.push_back(&cs);
    constexpr double BarWidth = 0.7;
    m_series->setBarWidth(BarWidth);
    const auto count = static_cast<int>(active.size());
    for (int i = 0; i < count; ++i) {
        const ravik::ChartSeries& cs = *active[static_cast<std::size_t>(i)];
        auto* set = new QBarSet(QString::fromStdString(cs.title));
        set->setColor(colour(cs.colour));
        set->setBorderColor(colour(cs.colour).darker(130));
        QList<qreal> values(categories.size(), 0.0);
        for (const ravik::ChartPoint& p : cs.points) {
            const int c = static_cast<int>(categories.indexOf(QString::fromStdString(p.label)));
            if (c < 0)
                continue;
            values[c] = p.y;
            if (cs.markDecimals >= 0) {
                // Side by side, each bar takes its share of the category's width.
                const double centre =
                    stacked ? c : c - BarWidth / 2 + (i + 0.5) * BarWidth / std::max(1, count);
                auto* item = new QGraphicsSimpleTextItem(m_chart);
                item->setText(m_chart->locale().toString(p.y, 'f', cs.markDecimals));
                item->setBrush(AxisText);
                QFont f = m_bottom->labelsFont();
                f.setBold(true);
                item->setFont(f);
                item->setZValue(10);
                m_marks.push_back({item, centre, p.y});
            }
        }
        set->append(values);
        m_series->append(set);
        m_sets.push_back(set);
    }
    m_chart->addSeries(m_series);
    m_series->attachAxis(m_categories);
    m_series->attachAxis(m_left);
    m_chart->legend()->setVisible(false);
    placeValueMarks();
}

void ChartView::placeValueMarks()
{
    if (!m_series || m_marks.empty())
        return;
    // Category c runs from c - 0.5 to c + 0.5 across the plot.
    const QRectF plot = m_chart->plotArea();
    const double categoryCount = m_categories ? std::max<qsizetype>(1, m_categories->count()) : 1;
    const double lo = m_left->min();
    const double hi = m_left->max();
    for (const ValueMark& m : m_marks) {
        const double x = plot.left() + (m.category + 0.5) / categoryCount * plot.width();
        const double fraction = hi > lo ? (std::clamp(m.value, lo, hi) - lo) / (hi - lo) : 0;
        const double y = plot.bottom() - fraction * plot.height();
        const QRectF box = m.item->boundingRect();
        m.item->setPos(x - box.width() / 2, y - box.height() - 2);
    }
}

void ChartView::rebuildLines(const ravik::ChartState& s)
{
    if (m_lines.empty()) {
        for (const ravik::ChartSeries& cs : s.series) {
            const QColor c = colour(cs.colour);
            // Square markers, their edge lighter so that dark colours still show on the dark plot.
            auto square = [&](int size) {
                auto* marker = new QScatterSeries;
                marker->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
                marker->setMarkerSize(size);
                marker->setColor(c);
                marker->setBorderColor(c.lighter(170));
                return marker;
            };
            QXYSeries* series = nullptr;
            QScatterSeries* marker = nullptr;
            if (cs.kind == ravik::SeriesKind::Points) {
                series = square(8);
            } else {
                auto* line = new QLineSeries;
                QPen pen(c);
                pen.setWidth(cs.lineWidth);
                // A range ends where its values end.
                if (cs.kind == ravik::SeriesKind::Range)
                    pen.setCapStyle(Qt::FlatCap);
                line->setPen(pen);
                series = line;
                if (cs.markers && cs.kind == ravik::SeriesKind::Line)
                    marker = square(cs.lineWidth + 5);
            }
            series->setName(QString::fromStdString(cs.title));
            QValueAxis* vertical = cs.rightAxis && m_right ? m_right : m_left;
            for (QXYSeries* x : {series, static_cast<QXYSeries*>(marker)}) {
                if (!x)
                    continue;
                m_chart->addSeries(x);
                x->attachAxis(m_bottom);
                x->attachAxis(vertical);
            }
            m_lines.push_back(series);
            m_markers.push_back(marker);
        }
        m_chart->legend()->setVisible(false);
    }
    for (std::size_t i = 0; i < s.series.size() && i < m_lines.size(); ++i) {
        const ravik::ChartSeries& cs = s.series[i];
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(cs.points.size()));
        for (const ravik::ChartPoint& p : cs.points)
            points.append(QPointF(p.x, p.y));
        for (QXYSeries* x : {m_lines[i], static_cast<QXYSeries*>(m_markers[i])}) {
            if (!x)
                continue;
            if (x->points() != points)
                x->replace(points);
            x->setVisible(cs.active);
        }
    }
}

QWidget* ChartView::legendEntry(int series) const
{
    return m_legend->entry(series);
}

void ChartView::rebuildPie(const ravik::ChartState& s)
{
    if (s.pie.empty())
        return;
    if (!m_pie) {
        m_pie = new QPieSeries;
        m_pie->setPieSize(0.8);
        m_chart->addSeries(m_pie);
        // The marks go into the legend beside the pie: around a small pie they would cover
        // each other.
        m_chart->legend()->setVisible(true);
        m_chart->legend()->setAlignment(Qt::AlignRight);
        QFont f = m_chart->legend()->font();
        f.setPixelSize(11);
        m_chart->legend()->setFont(f);
        m_chart->legend()->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("Övrig öppen 100 %")) + 40);
    }
    if (m_pie->count() != static_cast<int>(s.pie.size())) {
        m_pie->clear();
        for (std::size_t i = 0; i < s.pie.size(); ++i) {
            QPieSlice* slice = m_pie->append(QString(), 1);
            slice->setLabelVisible(false);
            slice->setBorderColor(QColor(30, 30, 30));
        }
    }
    const QList<QPieSlice*> slices = m_pie->slices();
    for (std::size_t i = 0; i < s.pie.size(); ++i) {
        QPieSlice* slice = slices[static_cast<int>(i)];
        slice->setValue(std::max(0.0, s.pie[i].value));
        slice->setLabel(QString::fromStdString(s.pie[i].mark));
        slice->setColor(colour(s.pie[i].colour));
    }
}

QPoint ChartView::barCentre(int series, double position, double value) const
{
    // Grouped bars share their position's width: the first series on the left half.
    double x = position;
    if (m_sets.size() > 1 && !m_horizontal)
        x += (series == 0 ? -0.2 : 0.2);
    const QPointF inChart = m_chart->mapToPosition(QPointF(x, value / 2), m_series);
    const QPoint inView = m_view->mapFromScene(m_chart->mapToScene(inChart));
    return m_view->mapTo(const_cast<ChartView*>(this), inView);
}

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

QPoint ChartView::valuePosition(double x, double y, bool rightAxis) const
{
    const QRectF plot = m_chart->plotArea();
    const QValueAxis* vertical = rightAxis && m_right ? m_right : m_left;
    const double px = plot.left() + (x - m_bottom->min()) / (m_bottom->max() - m_bottom->min()) * plot.width();
    const double py = plot.bottom() - (y - vertical->min()) / (vertical->max() - vertical->min()) * plot.height();
    const QPoint inView = m_view->mapFromScene(m_chart->mapToScene(QPointF(px, py)));
    return m_view->mapTo(const_cast<ChartView*>(this), inView);
}

void ChartView::pointerValues(const QPoint& viewportPos, double& x, double& yLeft, double& yRight) const
{
    // Linear in the plot area, so a pointer above the plot reads more than the axis shows.
    const QPointF inChart = m_chart->mapFromScene(m_view->mapToScene(viewportPos));
    const QRectF plot = m_chart->plotArea();
    const double fx = plot.width() > 0 ? (inChart.x() - plot.left()) / plot.width() : 0;
    const double fy = plot.height() > 0 ? (plot.bottom() - inChart.y()) / plot.height() : 0;
    x = m_bottom->min() + fx * (m_bottom->max() - m_bottom->min());
    yLeft = m_left->min() + fy * (m_left->max() - m_left->min());
    const QValueAxis* right = m_right ? m_right : m_left;
    yRight = right->min() + fy * (right->max() - right->min());
}

bool ChartView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_drawing && watched == m_view->viewport()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            double x = 0, yLeft = 0, yRight = 0;
            pointerValues(me->position().toPoint(), x, yLeft, yRight);
            const bool left = me->button() == Qt::LeftButton;
            const bool right = me->button() == Qt::RightButton;
            if (type == QEvent::MouseButtonPress && (left || right) && isEnabled())
                emit drawPressed(left, x, yLeft, yRight);
            else if (type == QEvent::MouseMove && (me->buttons() & (Qt::LeftButton | Qt::RightButton)))
                emit drawMoved(x, yLeft, yRight);
            else if (type == QEvent::MouseButtonRelease && (left || right))
                emit drawReleased(left);
            return true;
        }
    }
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress && isEnabled()) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton) {
            const QPointF scene = m_view->mapToScene(me->position().toPoint());
            const QPointF inChart = m_chart->mapFromScene(scene);
            if (m_chart->plotArea().contains(inChart)) {
                const QPointF value = m_chart->mapToValue(inChart, m_series);
                const double along = m_horizontal ? value.y() : value.x();
                const double position = std::round(along);
                emit pressed(position, along - position, me->button() == Qt::LeftButton);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ravik::ui
