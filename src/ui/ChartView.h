#pragma once

#include <QChartView>

#include <vector>

#include "app/ChartState.h"

class QBarSet;
class QLabel;
class QValueAxis;
class QAbstractBarSeries;
class QPieSeries;

namespace ravik::ui {

/// Draws one chart of the core's state: its title lines, axes with their fixed ranges, its bar
/// series and, under the plot, its sub-foot and foot lines. It rebuilds its bars only when the
/// chart's revision changed. A mouse press on the plot is reported as the bar position under the
/// pointer; which bar and what it means is the core's business.
class ChartView : public QWidget
{
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    /// Makes the view show `state` as it stands.
    void render(const ravik::ChartState& state);
    /// The pixel sizes of the axis labels and the legend (0 keeps the theme's).
    void setFontSizes(int axisPixels, int legendPixels);
    /// The decimal separator of the axis labels.
    void setDecimalSeparator(char separator);

    /// The pixel position in the view of the centre of the bar at `position` of `series`, for
    /// tests and tools.
    QPoint barCentre(int series, double position, double value) const;

    QChartView* chartView() const { return m_view; }

signals:
    /// A mouse press at the value (x, y) of the chart's axes; `offset` is where in its position
    /// the press fell (−0.5 to 0.5), `left` whether it was the left button.
    void pressed(double position, double offset, bool left);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildSeries(const ravik::ChartState& state);
    void rebuildPie(const ravik::ChartState& state);

    QChartView* m_view = nullptr;
    QChart* m_chart = nullptr;
    QLabel* m_subFoot = nullptr;
    QLabel* m_foot = nullptr;
    QValueAxis* m_bottom = nullptr;
    QValueAxis* m_left = nullptr;
    QAbstractBarSeries* m_series = nullptr;
    QPieSeries* m_pie = nullptr;
    std::vector<QBarSet*> m_sets;
    std::uint64_t m_revision = ~std::uint64_t{0};
    bool m_horizontal = false;
};

} // namespace ravik::ui
