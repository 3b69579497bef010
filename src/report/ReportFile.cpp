/*
 * Turns a finished ReportDocument into a file: the format comes from the file name, the HTML or
 * PDF writer turns the document into bytes, and replaceFile puts those bytes on disk.
 */
#include "report/ReportFile.h"

#include "report/ReportHtml.h"
#include "report/ReportPdf.h"
#include "storage/BinaryFile.h"

#include <algorithm>
#include <cctype>

namespace ravik {

ReportFormat ReportFormatOf(const std::string& path)
{
    std::string lower = path;
    // The name is lowercased first, so "Rapport.HTML" counts as HTML; a name with no extension, or
    // one ending ".htmlx", falls to PDF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto endsWith = [&lower](const std::string& end) {
        return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith(".html") || endsWith(".htm") ? ReportFormat::Html : ReportFormat::Pdf;
}

std::optional<std::string> WriteReport(const ReportDocument& doc, const std::string& path, ReportFormat format)
{
    std::vector<std::uint8_t> bytes;
    if (format == ReportFormat::Html) {
        const std::string html = ReportHtml(doc);
        bytes.assign(html.begin(), html.end());
    } else if (std::optional<std::vector<std::uint8_t>> pdf = ReportPdf(doc)) {
        bytes = std::move(*pdf);
    } else {
        return "Rapporten kunde inte göras om till PDF.";
    }
    if (!replaceFile(path, bytes))
        return "Rapporten kunde inte sparas som " + path + ". Kontrollera att mappen finns och att du får skriva i den.";
    return std::nullopt;
}

} // namespace ravik
