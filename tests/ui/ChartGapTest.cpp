// A line with a gap (a year without a value) is drawn as two lines, and its markers leave the gap
// out.

#include "ui/ChartView.h"

#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>

#include <gtest/gtest.h>

namespace {

using ravik::ChartPoint;

ravik::ChartState lineChart(std::vector<ChartPoint> points)
{
    ravik::ChartState s;
    s.legendColumns = 1;
    ravik::ChartSeries line;
    line.title = "ÄlgObs";
    line.kind = ravik::SeriesKind::Line;
    line.markers = true;
    line.points = std::move(points);
    s.series = {line};
    return s;
}

std::vector<QList<QPointF>> drawn(ravik::ui::ChartView& view, bool lines)
{
    std::vector<QList<QPointF>> all;
    for (QAbstractSeries* s : view.chartView()->chart()->series())
        if ((s->type() == QAbstractSeries::SeriesTypeLine) == lines && s->isVisible())
            all.push_back(static_cast<QXYSeries*>(s)->points());
    return all;
}

TEST(ChartGap, ALineBreaksAtAGapAndJoinsAgainWhenItIsFilled)
{
    ravik::ui::ChartView view;
    ravik::ChartState s = lineChart({{2020, 1}, {2021, 2}, ChartPoint::Gap(2022), {2023, 3}, {2024, 4}});
    view.render(s);
    EXPECT_EQ(drawn(view, true), (std::vector<QList<QPointF>>{{{2020, 1}, {2021, 2}}, {{2023, 3}, {2024, 4}}}));
    EXPECT_EQ(drawn(view, false), (std::vector<QList<QPointF>>{{{2020, 1}, {2021, 2}, {2023, 3}, {2024, 4}}}));

    // The year is filled: one line again, and the second one is gone.
    s.series[0].points[2] = {2022, 5};
    ++s.revision;
    view.render(s);
    EXPECT_EQ(drawn(view, true), (std::vector<QList<QPointF>>{{{2020, 1}, {2021, 2}, {2022, 5}, {2023, 3}, {2024, 4}}}));
    EXPECT_EQ(view.chartView()->chart()->series().size(), 2) << "the line and its markers";

    // Hidden with its series.
    s.series[0].points[2] = ChartPoint::Gap(2022);
    s.series[0].active = false;
    ++s.revision;
    view.render(s);
    EXPECT_TRUE(drawn(view, true).empty());
}

} // namespace
