#pragma once

#include <QColor>

#include "outlook/OutlookView.h"

class QChart;

namespace ravik::ui {

/// The colour of alternative `alternative` (0-based) in the fan chart and on its tick box.
QColor OutlookAlternativeColour(std::size_t alternative);

/// The empty chart in the dark look, with its title.
QChart* NewOutlookChart();

/// Replaces the chart's series and axes by the page's fans of the winter density: per
/// alternative the 2.5-97.5 % and 10-90 % bands shaded and the median as a line, with the
/// threshold and the goal interval across the chart.
void RenderOutlookFans(QChart& chart, const ravik::OutlookPage& page);

} // namespace ravik::ui
