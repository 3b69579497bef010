#pragma once

#include <string>
#include <vector>

#include "app/state/ProgressPanel.h"

namespace ravik {

class Workspace;

// What the estimation shows: the progress panel drawn over the charts while it runs, and the fit
// text and the estimate bars drawn onto the population chart. The view draws these items as they
// are and hands the panel's clicks back.

/// Brings the progress panel in front of the charts, or sends it behind them.
void ShowProgressPanel(Workspace& ws, bool front);

/// The panel's content for a panel of `W` × `H` pixels.
ProgressPanelContent ProgressPanelItems(const Workspace& ws, int W, int H);
/// Whether (x, y) lies in the box "Avbryt" of a panel of width `W`.
bool InsideCancelBox(int W, int x, int y);
/// A click on the panel: inside "Avbryt" it stops the estimation, or the likelihood estimate
/// while the panel shows that.
void ProgressPanelClick(Workspace& ws, int W, int x, int y);
/// A double click sends the panel behind the charts; the estimation goes on.
void ProgressPanelDoubleClick(Workspace& ws);

/// The fit text drawn onto the population chart, for a chart `width` pixels wide (empty when
/// the fit is not shown).
std::vector<PanelText> FitOverlayItems(const Workspace& ws, int width);

/// The gold bars through the estimate points "Ravik": for each point its year, value and relative
/// half-height Stddens / Ravikdens of the year record of its year (the previous point's when that
/// record has no estimate, and 0 for the first point).
struct EstimateBar
{
    double x = 0, y = 0, relativeHalfHeight = 0;
};
std::vector<EstimateBar> EstimateBars(const Workspace& ws);

} // namespace ravik
