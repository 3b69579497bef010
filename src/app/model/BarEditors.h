#pragma once

#include "app/state/ChartState.h"

namespace ravik {

class Workspace;

/// A click on the bar of age `age` of the fecundity chart: the left button adds 0.1 calves per
/// female, the right button takes 0.1 away, within 0..3. Then the chart is redrawn, the model
/// tables are stored, the parameters count as changed and a new run starts. Clicks while the
/// chart is disabled (outside advanced mode) or outside ages 0..20 change nothing.
void FecundityBarClick(Workspace& ws, int age, MouseButton button);

/// A click on a bar of the slaughter-weight chart: series 0 holds the females, series 1 the
/// males; the left button adds 1 kg, the right button takes 1 kg away, within 0..300. Then the
/// chart is redrawn, the model tables are stored and a new run starts.
void WeightBarClick(Workspace& ws, int series, int age, MouseButton button);

/// "Visa aktuell fekunditet" changed: the fecundity chart shows the other values.
void chk_fekunditetClick(Workspace& ws);

} // namespace ravik
