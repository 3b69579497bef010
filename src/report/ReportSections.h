#pragma once

#include <string>

#include "report/AreaReport.h"
#include "report/ReportDocument.h"

namespace ravik {

// The sections of an area's report, one builder each (AreaReport puts them in order).

ReportSection AreaSection(const Workspace& ws, const ReportInputs& in);
ReportSection DataSection(const Workspace& ws);
ReportSection EstimateSection(const Workspace& ws);
ReportSection OutlookSection(const OutlookPage* page);
ReportSection PlanSection(const OutlookPage* page);
ReportSection AssumptionsSection(const Workspace& ws, const ReportInputs& in);

/// `x` with `decimals` decimals and a decimal comma.
std::string ReportNumber(double x, int decimals);

/// A share (0..1) as per cent with one decimal: "84,2 %".
std::string ReportPercent(double share);

} // namespace ravik
