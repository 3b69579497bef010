/*
 * Draws the outlook page's fans into a Qt chart. NewOutlookChart makes the dark, titled chart
 * once, and RenderOutlookFans rebuilds all of its series and axes on every call. For each fan, two
 * shaded bands are built from pairs of quantile members, and a median line in the same colour
 * carries the legend entry. Threshold and goal levels are drawn as flat lines across the years the
 * fans span. The axis ranges and year ticks are set last, from the extremes gathered while the
 * fans were added.
 */
#include "ui/OutlookFanChart.h"

#include "ui/ChartStyle.h"

#include <QAreaSeries>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace ravik::ui {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// A shaded band between two quantiles of the fan.
QAreaSeries* band(const ravik::OutlookFan& fan, double ravik::OutlookBand::*low, double ravik::OutlookBand::*high,
                  QColor c, int alpha)
{
    // The band's lower and upper edges are built point by point, and QAreaSeries fills between
    // them. fan.bands is read at each index of fan.years, so it must hold at least as many entries
    // as there are years.
    auto* lower = new QLineSeries;
    auto* upper = new QLineSeries;
    for (std::size_t i = 0; i < fan.years.size(); ++i) {
        lower->append(fan.years[i], fan.bands[i].*low);
        upper->append(fan.years[i], fan.bands[i].*high);
    }
    auto* area = new QAreaSeries(upper, lower);
    // The alpha comes from the caller: 70 for the 2.5–97.5 % band and 130 for the 10–90 % band, so
    // the inner band shows a stronger tint of the same colour. There is no pen, so the edges are
    // not outlined.
    c.setAlpha(alpha);
    area->setBrush(c);
    area->setPen(Qt::NoPen);
    return area;
}

// A level across the chart from year `first` to `last`; one without a name stays out of the
// legend.
void addLevel(QChart* chart, QAbstractAxis* x, QAbstractAxis* y, const QString& name, const QPen& pen, double level,
              int first, int last)
{
    auto* line = new QLineSeries;
    line->setName(name);
    line->setPen(pen);
    // Two points are enough for a flat line, one at the first year and one at the last.
    line->append(first, level);
    line->append(last, level);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    // A series has legend markers only once it is in the chart, so hiding them has to come after
    // addSeries.
    if (name.isEmpty())
        for (QLegendMarker* m : chart->legend()->markers(line))
            m->setVisible(false);
}

} // namespace

QColor OutlookAlternativeColour(std::size_t alternative)
{
    // One colour per alternative, distinct on the dark chart background.
    static const QColor colours[ravik::OutlookMaxAlternatives] = {QColor(80, 170, 255), QColor(255, 150, 60),
                                                                  QColor(110, 210, 110), QColor(230, 110, 200)};
    // The modulo keeps any index inside the table, so an index past the table's end starts again
    // from its first colours.
    return colours[alternative % ravik::OutlookMaxAlternatives];
}

QChart* NewOutlookChart()
{
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(QColor(30, 30, 32));
    chart->setTitleBrush(AxisText);
    chart->setTitle("Vinterstam (älgar per 1000 ha): median, 10–90 % och 2,5–97,5 % av framtiderna");
    chart->legend()->setLabelColor(AxisText);
    // Swedish numbers on the axes: a decimal comma, whole years without a separator.
    chart->setLocale(chartLocale(','));
    chart->setLocalizeNumbers(true);
    return chart;
}

void RenderOutlookFans(QChart& chart, const ravik::OutlookPage& page)
{
    // Old series and axes are cleared first, so each call draws from scratch and axes do not pile
    // up.
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes())
        chart.removeAxis(axis);
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    x->setTitleText("År");
    x->setLabelFormat("%.0f");
    y->setTitleText("Älgar per 1000 ha");
    styleValueAxis(x);
    styleValueAxis(y);
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    // Starting at 1 gives an empty page a y range of 0 to 1.05 rather than a zero-height range.
    double top = 1;
    // The calendar years of the seasons; before a run the years the next run would show.
    int first = page.fans.empty() || page.fans.front().years.empty() ? page.firstYear : page.fans.front().years.front();
    // With no fans, last stays equal to first, and the widening below then gives a one-year axis.
    int last = first;
    for (const ravik::OutlookFan& fan : page.fans) {
        const QColor c = OutlookAlternativeColour(static_cast<std::size_t>(fan.alternative));
        const QString name = qs("Alternativ " + std::to_string(fan.alternative + 1));
        auto* outer = band(fan, &ravik::OutlookBand::p2_5, &ravik::OutlookBand::p97_5, c, 70);
        auto* inner = band(fan, &ravik::OutlookBand::p10, &ravik::OutlookBand::p90, c, 130);
        auto* median = new QLineSeries;
        median->setName(name);
        median->setPen(QPen(c, 2.5));
        for (std::size_t i = 0; i < fan.years.size(); ++i) {
            median->append(fan.years[i], fan.bands[i].p50);
            // top follows the highest 97.5 % quantile, so the outer band always fits under the y
            // range.
            top = std::max(top, fan.bands[i].p97_5);
            first = std::min(first, fan.years[i]);
            last = std::max(last, fan.years[i]);
        }
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(outer), static_cast<QAbstractSeries*>(inner),
                                   static_cast<QAbstractSeries*>(median)}) {
            chart.addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(outer), static_cast<QAbstractSeries*>(inner)})
            for (QLegendMarker* m : chart.legend()->markers(s))
                m->setVisible(false);
    }
    // The threshold line is drawn only when there are fans to compare it with and the threshold is
    // positive.
    if (!page.fans.empty() && page.thresholdUsed > 0)
        addLevel(&chart, x, y, "Tröskel", QPen(QColor(220, 70, 70), 1.5, Qt::DashLine), page.thresholdUsed, first,
                 last);
    if (!page.fans.empty() && page.goalUsed) {
        const QPen goal(QColor(120, 220, 120), 1.5, Qt::DotLine);
        addLevel(&chart, x, y, "Mål", goal, page.goalUsed->first, first, last);
        // The upper goal line has no name, so the interval shows a single "Mål" entry in the
        // legend. Its value is also taken into top, so the line stays in view.
        addLevel(&chart, x, y, "", goal, page.goalUsed->second, first, last);
        top = std::max(top, page.goalUsed->second);
    }
    // A tick on every year while ten or so fit, else on every second, fifth or tenth, from the
    // first year on: no tick falls between two years.
    last = std::max(last, first + 1);
    const int span = last - first;
    // Example: first 2024 and last 2054 give a span of 30 and a step of 5. The ticks, anchored at
    // 2024, fall on 2024, 2029, 2034 and so on.
    const int step = span <= 10 ? 1 : span <= 20 ? 2 : span <= 50 ? 5 : 10;
    x->setRange(first, last);
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(first);
    x->setTickInterval(step);
    // The 5 % headroom keeps the outer band off the top edge. applyNiceNumbers may then widen the
    // range to round tick values.
    y->setRange(0, top * 1.05);
    y->applyNiceNumbers();
}

} // namespace ravik::ui
