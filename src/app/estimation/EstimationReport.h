#pragma once

#include <string>

namespace ravik {

class Workspace;

// The report an estimation ends with: the population before and after the hunt with the
// estimate's ±, and warnings where the fit is poor.

/// The report's text for the model as it stands.
std::string EstimationReportText(const Workspace& ws);

/// The report's window with `text`: the progress panel goes behind the charts, the indicators
/// come back, and the guidance about the end of the history follows. The text is kept for
/// "Visa senaste skattning".
void ShowEstimationReport(Workspace& ws, const std::string& text);

/// "Visa senaste skattning": the last report shown, again in its window (the item is enabled
/// once there is one).
void VisaSenasteSkattningClick(Workspace& ws);

} // namespace ravik
