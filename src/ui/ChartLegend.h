#pragma once

#include <QWidget>

#include <vector>

#include "app/state/ChartState.h"

class QGridLayout;

namespace ravik::ui {

/// The legend of a chart in columns under its plot: a coloured square and the title of each
/// active series, or, when the chart asks for check boxes, a box per series that shows or hides
/// it. It shows once a chart asks for columns and has entries.
class ChartLegend : public QWidget
{
    Q_OBJECT
public:
    explicit ChartLegend(QWidget* parent = nullptr);

    /// Builds the entries anew for `state` (call when its revision changed).
    void rebuild(const ravik::ChartState& state);
    /// The pixel size of the entries' text.
    void setPixelSize(int pixels);
    /// The entry of `series` (its check box for a legend of boxes), or null.
    QWidget* entry(int series) const;

signals:
    /// A box was ticked or cleared.
    void toggled(int series, bool shown);

private:
    QGridLayout* m_layout;
    std::vector<QWidget*> m_entries;
    std::vector<int> m_series;
    int m_pixels = 0;
};

} // namespace ravik::ui
