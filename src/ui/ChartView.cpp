// The chart widget: its parts and their layout, and the drawing of a chart state over them.
// Building the series is in ChartViewSeries.cpp, the axes' labels in ChartViewAxes.cpp, the
// mouse and the positions of values in ChartViewMouse.cpp.

#include "ui/ChartView.h"

#include "ui/ChartLegend.h"
#include "ui/ChartStyle.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLegend>
#include <QLocale>
#include <QValueAxis>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace ravik::ui {

namespace {

// Title lines as the chart's rich-text title.
QString joined(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const std::string& l : lines)
        list << QString::fromStdString(l).toHtmlEscaped();
    // Each line is escaped and the lines are joined with `<br>`, because the title is shown as
    // rich text; the lines "A" and "B<C" become `A<br>B&lt;C`.
    return list.join(QStringLiteral("<br>"));
}

} // namespace

void ChartView::setRightReserve(int pixels)
{
    if (pixels == m_rightReserve)
        return;
    m_rightReserve = pixels;
    // The strip beside the plot takes the chart's own background.
    QPalette p = palette();
    p.setColor(QPalette::Window, m_chart->backgroundBrush().color());
    setPalette(p);
    // The spacer's width is the reserve; invalidating the layout makes the plot row take those
    // pixels from the view.
    m_reserve->changeSize(pixels, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout()->invalidate();
}

ChartView::ChartView(QWidget* parent) : QWidget(parent)
{
    m_chart = new QChart;
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    // Zero layout margins and small chart margins let the plot fill almost the whole widget.
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setTitleBrush(QBrush(Qt::white));
    m_chart->legend()->setLabelColor(AxisText);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setLocalizeNumbers(true);
    // Built from `m_separator` so that the first render formats numbers the same way
    // `setDecimalSeparator` would.
    m_chart->setLocale(chartLocale(m_separator));
    QFont titleFont = m_chart->titleFont();
    titleFont.setPixelSize(12);
    titleFont.setBold(true);
    m_chart->setTitleFont(titleFont);

    m_bottom = new QValueAxis;
    m_left = new QValueAxis;
    for (QValueAxis* a : {m_bottom, m_left}) {
        styleValueAxis(a);
        // `%g` drops trailing zeros and shows whole years as they are: 2025 stays "2025" and 0.50
        // shows as "0.5".
        a->setLabelFormat(QStringLiteral("%g"));
    }
    m_chart->addAxis(m_bottom, Qt::AlignBottom);
    m_chart->addAxis(m_left, Qt::AlignLeft);

    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    // Events on the viewport pass through this widget's `eventFilter` first.
    m_view->viewport()->installEventFilter(this);
    m_view->setMinimumSize(60, 60);

    m_subFoot = new QLabel(this);
    m_foot = new QLabel(this);
    for (QLabel* l : {m_subFoot, m_foot}) {
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        // The foot lines stay hidden until `render` gives them text.
        l->hide();
    }
    // The legend in columns, under the plot; it shows once a chart asks for it.
    m_legend = new ChartLegend(this);
    connect(m_legend, &ChartLegend::toggled, this, &ChartView::legendToggled);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The plot's row: the chart and the room kept beside it for an overlay's text.
    auto* plotRow = new QHBoxLayout;
    plotRow->setContentsMargins(0, 0, 0, 0);
    plotRow->setSpacing(0);
    // A stretch of 1 gives the view all of the row's width beyond the reserve.
    plotRow->addWidget(m_view, 1);
    m_reserve = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    plotRow->addItem(m_reserve);
    // Only the plot row stretches; the legend and the foot lines keep their own heights.
    layout->addLayout(plotRow, 1);
    layout->addWidget(m_legend);
    layout->addWidget(m_subFoot);
    layout->addWidget(m_foot);

    setAutoFillBackground(true);
    // A new plot area moves the axes and the value marks, so both are redone each time the chart
    // lays itself out again.
    connect(m_chart, &QChart::plotAreaChanged, this, [this] {
        applyAxes();
        placeValueMarks();
    });
}

void ChartView::setFontSizes(int axisPixels, int legendPixels)
{
    // A size of zero or below leaves that font as it is; `m_right` and `m_categories` may not
    // exist yet, hence the null check.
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
        // The column legend is sized too, since it is a widget apart from the chart's own legend.
        m_legend->setPixelSize(legendPixels);
    }
}

void ChartView::setDecimalSeparator(char separator)
{
    m_separator = separator;
    const QLocale locale = chartLocale(separator);
    // The locale is replaced when either the locale or its number options differ.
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
        // The foot takes the sub-foot's palette, text colour included, so its own text colour is
        // checked again further down.
        m_foot->setPalette(p);
    }
    const QString title = s.titleVisible ? joined(s.title) : QString();
    if (m_chart->title() != title)
        m_chart->setTitle(title);

    // One labelled point in any series switches the bottom axis from the value axis to
    // `m_categories`.
    const bool categories = hasLabels(s);
    m_bottom->setVisible(s.axesVisible && s.bottom.visible && !categories);
    m_left->setVisible(s.axesVisible && s.left.visible);
    // The right axis is made the first time a state asks for it and is then kept, only hidden.
    if (s.right.visible && !m_right) {
        m_right = new QValueAxis;
        styleValueAxis(m_right);
        m_right->setGridLineVisible(false);
        m_chart->addAxis(m_right, Qt::AlignRight);
    }
    if (m_right)
        m_right->setVisible(s.axesVisible && s.right.visible);
    // Stored for `applyAxes`, which also runs on every change of the plot area.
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
    // A foot line shows only when the state enables it and it has text.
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

    // Series, pie and legend are built again only when the revision changes; everything above is
    // refreshed on every call.
    if (s.revision != m_revision) {
        m_revision = s.revision;
        rebuildSeries(s);
        rebuildPie(s);
        m_legend->rebuild(s);
    }
    setEnabled(s.enabled);
}

bool ChartView::hasLabels(const ravik::ChartState& s)
{
    for (const ravik::ChartSeries& cs : s.series)
        for (const ravik::ChartPoint& p : cs.points)
            if (!p.label.empty())
                return true;
    return false;
}

QWidget* ChartView::legendEntry(int series) const
{
    return m_legend->entry(series);
}

} // namespace ravik::ui
