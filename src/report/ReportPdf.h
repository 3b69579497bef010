#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "report/ReportDocument.h"

namespace ravik {

/// The report as a PDF file in memory: A4 portrait, DejaVu Sans embedded (the subset the text
/// uses), the charts as vector paths, and on every page the title, the area, the date, Ravik's
/// version and "Sida N av M". Nothing when the PDF cannot be made.
std::optional<std::vector<std::uint8_t>> ReportPdf(const ReportDocument& doc);

} // namespace ravik
