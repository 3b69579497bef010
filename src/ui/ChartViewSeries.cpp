// The chart's series as the chart state has them: bars by position, labelled bars in named
// categories with their values above them, lines and points, and the pie.

#include "ui/ChartView.h"

#include "ui/ChartStyle.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace ravik::ui {

namespace {

// Any series that is not a bar sends the chart down the line path in rebuildSeries.
bool hasLines(const ravik::ChartState& s)
{
    return std::any_of(s.series.begin(), s.series.end(),
                       [](const ravik::ChartSeries& cs) { return cs.kind != ravik::SeriesKind::Bar; });
}

// The property that marks a line drawn for a later stretch of the line series with that index.
constexpr const char* StretchOf = "ravikStretchOf";

// A line's stretches between its gaps (a gap is a point without a value).
std::vector<QList<QPointF>> stretches(const ravik::ChartSeries& cs)
{
    // Starting with one empty part means a series with no values still yields one empty part,
    // which the series' own line then shows. A gap opens a new part only after a part that has
    // points, so leading or repeated gaps make no empty parts, and a trailing empty part is
    // dropped: a, gap, gap, b, c, gap give [a] and [b, c].
    std::vector<QList<QPointF>> parts(1);
    for (const ravik::ChartPoint& p : cs.points) {
        if (!p.gap)
            parts.back().append(QPointF(p.x, p.y));
        else if (!parts.back().isEmpty())
            parts.emplace_back();
    }
    if (parts.size() > 1 && parts.back().isEmpty())
        parts.pop_back();
    return parts;
}

// Draws the stretches after the first of line series `index` (whose own line draws the first) as
// lines of their own with its pen and axes, reusing those drawn before.
void drawLaterStretches(QChart* chart, QXYSeries* line, int index, const std::vector<QList<QPointF>>& parts,
                        bool visible)
{
    // Stretch lines are found by their index property among all of the chart's series, in the
    // order the chart lists them.
    std::vector<QLineSeries*> drawn;
    for (QAbstractSeries* s : chart->series())
        if (const QVariant of = s->property(StretchOf); of.isValid() && of.toInt() == index)
            drawn.push_back(static_cast<QLineSeries*>(s));
    for (std::size_t k = 1; k < parts.size(); ++k) {
        // Stretch k reuses the (k−1)th line found. A new line takes the line's pen and attached
        // axes, so it draws in the same colour against the same scales.
        QLineSeries* stretch = k - 1 < drawn.size() ? drawn[k - 1] : nullptr;
        if (!stretch) {
            stretch = new QLineSeries;
            stretch->setProperty(StretchOf, index);
            stretch->setPen(line->pen());
            chart->addSeries(stretch);
            for (QAbstractAxis* axis : line->attachedAxes())
                stretch->attachAxis(axis);
        }
        // Points are replaced only when they differ, so an unchanged state causes no update of the
        // series.
        if (stretch->points() != parts[k])
            stretch->replace(parts[k]);
        stretch->setVisible(visible);
    }
    // parts always holds at least one entry, so this start cannot wrap. Lines beyond the stretches
    // needed are removed and deleted: three drawn lines and two parts remove the second and third.
    for (std::size_t k = parts.size() - 1; k < drawn.size(); ++k) {
        chart->removeSeries(drawn[k]);
        delete drawn[k];
    }
}

} // namespace

// Labelled points take precedence over lines, and lines over plain bars. A state without series
// leaves the chart as it is.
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
    // The bar series is created only when it is missing and some series has a point. Its
    // orientation and bar width come from that state, and a legend shows only for two or more
    // series.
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
        // Each set gets one slot per position up to the highest rounded position: points at 0 and
        // 2 give three values, with the middle one 0. Horizontal bars take their position from y
        // and their value from x. Negative positions are dropped.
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
        // A set whose length is unchanged is updated value by value, only where a value differs;
        // otherwise its values are replaced whole.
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

// Each call deletes the value marks and the bar series with its sets, then builds them anew. The
// category axis is created once and kept.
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
    // Categories come from active series only. Each label appears once, with the x of its first
    // occurrence, and the list is sorted by that x, with equal x ordered by label.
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

    // The stacked layout puts every set's bar in one column per category; otherwise the sets stand
    // side by side within the 0.7 width.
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
        // Categories that a series has no point for keep the value 0; labels that are not among
        // the categories are skipped.
        QList<qreal> values(categories.size(), 0.0);
        for (const ravik::ChartPoint& p : cs.points) {
            const int c = static_cast<int>(categories.indexOf(QString::fromStdString(p.label)));
            if (c < 0)
                continue;
            values[c] = p.y;
            // A negative markDecimals means no value mark for that series. With two side-by-side
            // series in category 1, series 0 centres at 1 − 0.35 + 0.5 × 0.35 = 0.825 and series 1
            // at 1.175; stacked bars centre on the category itself.
            if (cs.markDecimals >= 0) {
                // Side by side, each bar takes its share of the category's width.
                const double centre =
                    stacked ? c : c - BarWidth / 2 + (i + 0.5) * BarWidth / std::max(1, count);
                // The mark is a child item of the chart, drawn above the bars by its z value of
                // 10, and positioned afterwards by placeValueMarks.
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
    // The bar sets' titles are not shown in the chart's own legend on this path.
    m_chart->legend()->setVisible(false);
    placeValueMarks();
}

void ChartView::placeValueMarks()
{
    if (!m_series || m_marks.empty())
        return;
    // Category c runs from c - 0.5 to c + 0.5 across the plot.
    const QRectF plot = m_chart->plotArea();
    // With 4 categories over a plot 400 wide starting at x 0, a mark at 0.825 lands at (0.825 +
    // 0.5) / 4 × 400 = 132.5. Without a category axis, one category is assumed.
    const double categoryCount = m_categories ? std::max<qsizetype>(1, m_categories->count()) : 1;
    const double lo = m_left->min();
    const double hi = m_left->max();
    for (const ValueMark& m : m_marks) {
        const double x = plot.left() + (m.category + 0.5) / categoryCount * plot.width();
        // Values are clamped to the left axis's range, so a mark over a bar that reaches above the
        // top sits at the plot's top edge; an empty range puts the mark at the bottom.
        const double fraction = hi > lo ? (std::clamp(m.value, lo, hi) - lo) / (hi - lo) : 0;
        const double y = plot.bottom() - fraction * plot.height();
        const QRectF box = m.item->boundingRect();
        // The text is centred on the bar and stands 2 pixels above its top.
        m.item->setPos(x - box.width() / 2, y - box.height() - 2);
    }
}

void ChartView::rebuildLines(const ravik::ChartState& s)
{
    // Lines are built only when none exist yet; later states change only their points and
    // visibility. m_lines and m_markers get one entry each per series, with the marker null when
    // there is none, so index i matches series i.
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
            // A point series is itself a scatter series of 8-pixel squares. A line carries extra
            // squares only when it asks for markers and is a plain line.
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
            // A series that asks for the right axis falls back to the left one when no right axis
            // exists.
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
    // Markers and point series show every point that has a value. A line shows only its first
    // stretch itself and the rest as extra lines, all hidden along with the series when it is
    // inactive.
    for (std::size_t i = 0; i < s.series.size() && i < m_lines.size(); ++i) {
        const ravik::ChartSeries& cs = s.series[i];
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(cs.points.size()));
        for (const ravik::ChartPoint& p : cs.points)
            if (!p.gap)
                points.append(QPointF(p.x, p.y));
        // A line breaks at its gaps; points and markers simply leave them out.
        const bool line = cs.kind != ravik::SeriesKind::Points;
        const std::vector<QList<QPointF>> parts = line ? stretches(cs) : std::vector<QList<QPointF>>{points};
        for (QXYSeries* x : {m_lines[i], static_cast<QXYSeries*>(m_markers[i])}) {
            if (!x)
                continue;
            const QList<QPointF>& shown = x == m_lines[i] ? parts.front() : points;
            if (x->points() != shown)
                x->replace(shown);
            x->setVisible(cs.active);
        }
        if (line)
            drawLaterStretches(m_chart, m_lines[i], static_cast<int>(i), parts, cs.active);
    }
}

void ChartView::rebuildPie(const ravik::ChartState& s)
{
    // An empty pie list leaves the pie as it was.
    if (s.pie.empty())
        return;
    // The pie and its legend on the right are set up once; the legend's minimum width fits a
    // sample mark at 11 pixels, plus 40 pixels.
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
    // Slices are recreated only when their count changes, with a placeholder value of 1 and hidden
    // labels, so slice i follows pie entry i.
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
        // Negative values are shown as 0.
        slice->setValue(std::max(0.0, s.pie[i].value));
        slice->setLabel(QString::fromStdString(s.pie[i].mark));
        slice->setColor(colour(s.pie[i].colour));
    }
}

} // namespace ravik::ui
