// Where values stand in the view, and the mouse on the plot: a press on a bar position, or
// drawing with presses, moves and releases read as values of the axes.

#include "ui/ChartView.h"

#include <QAbstractBarSeries>
#include <QChart>
#include <QEvent>
#include <QMouseEvent>
#include <QValueAxis>

#include <cmath>

namespace ravik::ui {

// Maps the chart value coordinates at half the bar's value through the scene and the view into
// this widget, so the point lies at the middle of the bar's height.
QPoint ChartView::barCentre(int series, double position, double value) const
{
    // Grouped bars share their position's width: the first series on the left half.
    double x = position;
    // With two or more sets on vertical bars, series 0 sits 0.2 left of its position and any other
    // series 0.2 right: position 3 of series 0 maps from x 2.8.
    if (m_sets.size() > 1 && !m_horizontal)
        x += (series == 0 ? -0.2 : 0.2);
    const QPointF inChart = m_chart->mapToPosition(QPointF(x, value / 2), m_series);
    const QPoint inView = m_view->mapFromScene(m_chart->mapToScene(inChart));
    return m_view->mapTo(const_cast<ChartView*>(this), inView);
}

// The pixel is linear in the axes' ranges over the plot area: with the bottom axis running 0 to 10
// and a plot 200 wide starting at 50, x 5 gives 150. Asking for the right axis when there is none
// uses the left.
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
    // A plot of zero size reads as fraction 0, which is the axis minimum; without a right axis,
    // yRight repeats the left value.
    const double fx = plot.width() > 0 ? (inChart.x() - plot.left()) / plot.width() : 0;
    const double fy = plot.height() > 0 ? (plot.bottom() - inChart.y()) / plot.height() : 0;
    x = m_bottom->min() + fx * (m_bottom->max() - m_bottom->min());
    yLeft = m_left->min() + fy * (m_left->max() - m_left->min());
    const QValueAxis* right = m_right ? m_right : m_left;
    yRight = right->min() + fy * (right->max() - right->min());
}

bool ChartView::eventFilter(QObject* watched, QEvent* event)
{
    // In drawing mode every press, move and release on the viewport is consumed, whether it is
    // reported or not, so the chart view never handles them itself.
    if (m_drawing && watched == m_view->viewport()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            double x = 0, yLeft = 0, yRight = 0;
            pointerValues(me->position().toPoint(), x, yLeft, yRight);
            const bool left = me->button() == Qt::LeftButton;
            const bool right = me->button() == Qt::RightButton;
            // A press needs the left or right button and an enabled widget; a move needs one of
            // those buttons held.
            if (type == QEvent::MouseButtonPress && (left || right) && isEnabled())
                emit drawPressed(left, x, yLeft, yRight);
            else if (type == QEvent::MouseMove && (me->buttons() & (Qt::LeftButton | Qt::RightButton)))
                emit drawMoved(x, yLeft, yRight);
            else if (type == QEvent::MouseButtonRelease && (left || right))
                emit drawReleased(left);
            return true;
        }
    }
    // Only presses inside the plot area are taken here; all others go on to the base filter.
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress && isEnabled()) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton) {
            const QPointF scene = m_view->mapToScene(me->position().toPoint());
            const QPointF inChart = m_chart->mapFromScene(scene);
            if (m_chart->plotArea().contains(inChart)) {
                // Rounding to the nearest position leaves an offset within −0.5 to 0.5: 2.3 gives
                // position 2 and offset 0.3. Horizontal bars read their position from y.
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
