#pragma once

#include <functional>

#include "report/AreaReport.h"

namespace ravik {

class Workspace;

/// "Skapa rapport …" in the menu "Arkiv": with an estimated area, asks for a file name and writes
/// the area's report there (PDF, or HTML for a name ending in .html), with what the session
/// holds; without one, says why nothing is written. A file that cannot be written is told, and
/// no half file is left under its name.
void SkapaRapportClick(Workspace& ws, const ReportInputs& in);

/// Installs "Skapa rapport …". `inputs` gives, when the item is chosen, what the report takes
/// beside the workspace (the version, the outlook's last run and plan); the date comes from the
/// session's clock when `inputs` leaves it empty.
void InstallReportMenu(Workspace& ws, std::function<ReportInputs()> inputs);

} // namespace ravik
