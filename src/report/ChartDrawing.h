#pragma once

#include "app/state/ChartState.h"

namespace ravik {

class ReportCanvas;

/// Draws `chart` into the box (x, y, w, h) of `canvas` as the report prints it: the same titles,
/// axes, ranges, ticks, series and legend the window draws, on white paper, with colours too
/// light for it darkened. Series of horizontal bars and pies are not drawn.
void DrawChart(const ChartState& chart, ReportCanvas& canvas, double x, double y, double w, double h);

/// A series' colour as printed: white and light, strong colours (too light to read on white) are
/// darkened, keeping their hue; pale tints stay.
Rgb PrintColour(Rgb colour);

} // namespace ravik
