#pragma once

#include <optional>
#include <string>

#include "report/ReportDocument.h"

namespace ravik {

enum class ReportFormat { Pdf, Html };

/// The format a file name asks for: ".html" or ".htm" HTML, anything else PDF.
ReportFormat ReportFormatOf(const std::string& path);

/// Writes the report to `path` whole: into a temporary file beside it, renamed over the name
/// once complete, so an interrupted or failed write leaves no half file under that name.
/// Returns a Swedish message when it cannot be written, and nothing when it was.
std::optional<std::string> WriteReport(const ReportDocument& doc, const std::string& path, ReportFormat format);

} // namespace ravik
