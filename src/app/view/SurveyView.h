#pragma once

namespace ravik {

class Workspace;

/// Brings the table "Inventeringar" of the page "Område" and the survey markers of the
/// population chart in line with the loaded area's surveys.
void ShowSurveyTable(Workspace& ws);

/// Empties the table (no area is loaded any more); the chart's markers go with it.
void ClearSurveyTable(Workspace& ws);

} // namespace ravik
