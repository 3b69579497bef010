#pragma once

#include <optional>
#include <string>

#include "app/estimation/LikelihoodEstimation.h"
#include "app/state/LikelihoodState.h"
#include "app/state/ProgressPanel.h"
#include "app/view/YearCharts.h"

namespace ravik {

class Workspace;

// What the window shows of Ravik's likelihood estimate: the second section of the estimation's
// report, the progress panel while the estimate runs, and its band on the population chart.

/// The report's second section for a job's outcome: empty when none ran, else two empty lines
/// and the section, with numbers in `separator`.
std::string LikelihoodSectionText(LikelihoodRun::Outcome outcome, const LikelihoodEstimate* estimate,
                                  char separator);

/// The second section for the latest job of the session.
std::string LikelihoodReportSection(const Workspace& ws);

/// Whether the progress panel shows the likelihood estimate (it runs, the classic one does not).
bool LikelihoodPanelShown(const Workspace& ws);

/// The likelihood estimate's texts and progress bar for a panel of `W` × `H` pixels; the box
/// "Avbryt" is the panel's own.
void AddLikelihoodPanelItems(const Workspace& ws, int W, int H, ProgressPanelContent& panel);

/// The band of the session's likelihood estimate for the population chart: the winter density
/// of the last replayed year with its intervals, beside that year's classic bar.
std::optional<DensityBand> LikelihoodBand(const Workspace& ws);

} // namespace ravik
