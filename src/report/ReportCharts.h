#pragma once

#include "app/state/ChartState.h"

namespace ravik {

class Workspace;
struct OutlookPage;
struct PlanPanel;

// The charts a report adds to the window's own: built as ChartState, the state the window's
// charts are drawn from, so both draw them alike.

/// The area's harvest per year and class (bulls, cows, bull and heifer calves) as grouped bars.
ChartState HarvestChart(const Workspace& ws);

/// The hunters' observations per year: moose per hunter hour (left axis, per 10 hours), calves
/// per cow and the bull share of the adults seen (right axis).
ChartState ObservationChart(const Workspace& ws);

/// The outlook's fans: per alternative its median winter density as a line and its 10-90 %
/// band as a bar per season.
ChartState OutlookFanChart(const OutlookPage& page);

/// The planner's trade-off: the probability of meeting the goal (%) against the quota, with
/// the level drawn across.
ChartState PlanCurveChart(const PlanPanel& plan);

} // namespace ravik
