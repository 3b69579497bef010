#include "ui/ChartView.h"

#include <QBarSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QBarSet>
#include <QChart>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLocale>
#include <QMouseEvent>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace ravik::ui {

namespace {

QColor colour(const ravik::Rgb& c)
{
    return QColor(c.r, c.g, c.b);
}

// Title lines as the chart's rich-text title.
QString joined(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const std::string& l : lines)
        list << QString::fromStdString(l).toHtmlEscaped();
    return list.join(QStringLiteral("<br>"));
}

void applyAxis(QValueAxis* a, const ravik::ChartAxis& s)
{
    const QString title = QString::fromStdString(s.title);
    if (a->titleText() != title)
        a->setTitleText(title);
    if (a->min() != s.min || a->max() != s.max)
        a->setRange(s.min, s.max);
    const QString format = QStringLiteral("%.%1f").arg(s.decimals);
    if (a->labelFormat() != format)
        a->setLabelFormat(format);
    if (s.tickInterval > 0) {
        a->setTickType(QValueAxis::TicksDynamic);
        a->setTickAnchor(s.tickAnchor);
        a->setTickInterval(s.tickInterval);
    } else {
        a->setTickType(QValueAxis::TicksFixed);
        a->setTickCount(5);
    }
}

const QColor AxisText(205, 205, 205);
const QColor GridLine(72, 72, 76);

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
    m_chart->setLocale(QLocale(QLocale::Swedish, QLocale::Sweden));
    QFont titleFont = m_chart->titleFont();
    titleFont.setPixelSize(12);
    titleFont.setBold(true);
    m_chart->setTitleFont(titleFont);

    m_bottom = new QValueAxis;
    m_left = new QValueAxis;
    for (QValueAxis* a : {m_bottom, m_left}) {
        a->setLabelsColor(AxisText);
        a->setTitleBrush(QBrush(AxisText));
        a->setGridLineColor(GridLine);
        a->setLinePenColor(GridLine);
        a->setLabelFormat(QStringLiteral("%g"));
        QFont labels = a->labelsFont();
        labels.setPixelSize(10);
        a->setLabelsFont(labels);
        QFont title = a->titleFont();
        title.setPixelSize(12);
        a->setTitleFont(title);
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_subFoot);
    layout->addWidget(m_foot);
}

void ChartView::setFontSizes(int axisPixels, int legendPixels)
{
    if (axisPixels > 0) {
        for (QValueAxis* a : {m_bottom, m_left}) {
            QFont f = a->labelsFont();
            f.setPixelSize(axisPixels);
            a->setLabelsFont(f);
        }
    }
    if (legendPixels > 0) {
        QFont f = m_chart->legend()->font();
        f.setPixelSize(legendPixels);
        m_chart->legend()->setFont(f);
    }
}

void ChartView::setDecimalSeparator(char separator)
{
    const QLocale locale = separator == ',' ? QLocale(QLocale::Swedish, QLocale::Sweden) : QLocale::c();
    if (m_chart->locale() != locale)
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

    m_bottom->setVisible(s.axesVisible);
    m_left->setVisible(s.axesVisible);
    applyAxis(m_bottom, s.bottom);
    applyAxis(m_left, s.left);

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
    }
    setEnabled(s.enabled);
}

void ChartView::rebuildSeries(const ravik::ChartState& s)
{
    if (s.series.empty())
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

bool ChartView::eventFilter(QObject* watched, QEvent* event)
{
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
