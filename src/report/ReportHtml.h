#pragma once

#include <string>

#include "report/ReportDocument.h"

namespace ravik {

/// The report as one self-contained HTML file (UTF-8): its styles inline, each chart an inline
/// SVG drawn by DrawChart, printable on A4 portrait with the area, date, version on every page.
std::string ReportHtml(const ReportDocument& doc);

/// `text` with &, <, > and " written as entities.
std::string HtmlEscape(const std::string& text);

} // namespace ravik
