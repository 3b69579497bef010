#pragma once

#include <QChartView>

#include <array>
#include <vector>

#include "app/state/ChartState.h"

class QBarCategoryAxis;
class QCategoryAxis;
class QBarSet;
class QGraphicsSimpleTextItem;
class QLabel;
class QSpacerItem;
class QValueAxis;
class QAbstractBarSeries;
class QPieSeries;
class QScatterSeries;
class QXYSeries;

namespace ravik::ui {

class ChartLegend;

/// Draws one chart of the core's state: its title lines, axes with their fixed ranges, its bar,
/// line or point series, a legend in columns and, under the plot, its sub-foot and foot lines.
/// It rebuilds its series only when the chart's revision changed. A mouse press on the plot is
/// reported as the bar position under the pointer; a chart drawn on with the mouse reports
/// press, moves and release as values of its axes. What they mean is the core's business.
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
    /// Room to the right of the plot, in pixels, for what an overlay writes there (the fit
    /// figures), so that it hides no data.
    void setRightReserve(int pixels);

    /// The pixel position in the view of the centre of the bar at `position` of `series`, for
    /// tests and tools.
    QPoint barCentre(int series, double position, double value) const;

    QChartView* chartView() const { return m_view; }
    /// The pixel position in the view of the value (x, y) on the bottom axis and the left axis
    /// (or the right axis), for tests and tools.
    QPoint valuePosition(double x, double y, bool rightAxis = false) const;
    /// Whether presses, moves and releases of the mouse are reported as drawing on the chart.
    void setDrawing(bool drawing) { m_drawing = drawing; }
    /// The legend's entry of `series` (its check box for a legend of boxes), or null.
    QWidget* legendEntry(int series) const;

signals:
    /// A mouse press at the value (x, y) of the chart's axes; `offset` is where in its position
    /// the press fell (−0.5 to 0.5), `left` whether it was the left button.
    void pressed(double position, double offset, bool left);
    /// Drawing on the chart: the pointer's position as a value of the bottom axis and of the
    /// left and the right axis.
    void drawPressed(bool left, double x, double yLeft, double yRight);
    void drawMoved(double x, double yLeft, double yRight);
    void drawReleased(bool left);
    /// A box of the legend was ticked or cleared.
    void legendToggled(int series, bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Whether the state's points carry labels: then its bars stand in named categories.
    static bool hasLabels(const ravik::ChartState& state);
    void rebuildSeries(const ravik::ChartState& state);
    void rebuildCategories(const ravik::ChartState& state);
    void rebuildLines(const ravik::ChartState& state);
    void rebuildPie(const ravik::ChartState& state);
    void placeValueMarks();
    /// Applies the chart's axes, with label spacing that fits the plot's present size.
    void applyAxes();
    /// Labels the bottom axis's ticks with their distance from zero, in place of its own labels,
    /// when the chart state asks for it.
    void applyMagnitudeLabels(const ravik::ChartAxis& s);
    /// The pointer's position as values of the bottom, left and right axes.
    void pointerValues(const QPoint& viewportPos, double& x, double& yLeft, double& yRight) const;

    QChartView* m_view = nullptr;
    QChart* m_chart = nullptr;
    QLabel* m_subFoot = nullptr;
    QLabel* m_foot = nullptr;
    QValueAxis* m_bottom = nullptr;
    QValueAxis* m_left = nullptr;
    QCategoryAxis* m_magnitudes = nullptr; // labels only, over m_bottom's ticks
    int m_rightReserve = 0;
    QSpacerItem* m_reserve = nullptr; // beside the plot, m_rightReserve wide
    QAbstractBarSeries* m_series = nullptr;
    QPieSeries* m_pie = nullptr;
    std::vector<QBarSet*> m_sets;
    std::uint64_t m_revision = ~std::uint64_t{0};
    bool m_horizontal = false;

    // Labelled bars in named categories, with their values written above them.
    QBarCategoryAxis* m_categories = nullptr;
    struct ValueMark
    {
        QGraphicsSimpleTextItem* item;
        double category; // the bar's centre on the category axis
        double value;
    };
    std::vector<ValueMark> m_marks;

    // Lines and points: one series per series of the state, and the square markers of a line.
    QValueAxis* m_right = nullptr;
    std::vector<QXYSeries*> m_lines;
    std::vector<QScatterSeries*> m_markers;

    ChartLegend* m_legend = nullptr; // in columns under the plot

    std::array<ravik::ChartAxis, 3> m_axes; // bottom, left, right as the chart state has them
    bool m_applyingAxes = false;
    bool m_drawing = false;
    char m_separator = ',';
};

} // namespace ravik::ui
