/*
 * Lays a ReportDocument out as one HTML page: its blocks become paragraphs, tables, subheadings
 * and figures in order, and each chart is drawn by DrawChart onto an SvgCanvas that collects SVG
 * elements in a string. The page's styles and printed margins are written inline into the head. A
 * running chart number, shared by all sections, keeps each SVG's clip-path ids distinct on the
 * page. All document text passes through HtmlEscape before it is written.
 */
#include "report/ReportHtml.h"

#include "report/ChartDrawing.h"
#include "report/ReportCanvas.h"

#include <cstdio>
#include <sstream>
#include <utility>

namespace ravik {

namespace {

// This is the viewBox every chart is drawn in; the figure's CSS scales it to the page width, so
// these values set the proportions and DrawChart's units, not the printed size.
constexpr double ChartWidth = 495;
constexpr double ChartHeight = 250;

std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string colour(Rgb c)
{
    // "#rrggbb" is seven characters plus the terminating zero, so the buffer is exactly full; {34,
    // 34, 34} gives "#222222".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// Draws into SVG elements. Text widths are estimated from DejaVu Sans's mean advance, which is
// what the browser is asked to use; the legend's spacing is all that depends on them.
class SvgCanvas final : public ReportCanvas
{
public:
    /// `clipPrefix` keeps the clip paths' ids apart from those of the page's other charts.
    explicit SvgCanvas(std::string clipPrefix) : m_prefix(std::move(clipPrefix)) {}

    void fillRect(double x, double y, double w, double h, Rgb fill) override
    {
        m_out << "<rect x=\"" << number(x) << "\" y=\"" << number(y) << "\" width=\"" << number(w) << "\" height=\""
              << number(h) << "\" fill=\"" << colour(fill) << "\"/>\n";
    }
    void strokeRect(double x, double y, double w, double h, Rgb c, double width) override
    {
        m_out << "<rect x=\"" << number(x) << "\" y=\"" << number(y) << "\" width=\"" << number(w) << "\" height=\""
              << number(h) << "\" fill=\"none\" stroke=\"" << colour(c) << "\" stroke-width=\"" << number(width)
              << "\"/>\n";
    }
    void polyline(const std::vector<std::pair<double, double>>& points, Rgb c, double width) override
    {
        m_out << "<polyline fill=\"none\" stroke=\"" << colour(c) << "\" stroke-width=\"" << number(width)
              << "\" stroke-linejoin=\"round\" points=\"";
        for (const auto& [x, y] : points)
            m_out << number(x) << ',' << number(y) << ' ';
        m_out << "\"/>\n";
    }
    void text(double x, double y, const std::string& t, const CanvasFont& font, Rgb c, TextAnchor anchor,
              bool vertical = false) override
    {
        const char* a = anchor == TextAnchor::Start ? "start" : anchor == TextAnchor::Middle ? "middle" : "end";
        m_out << "<text x=\"" << number(x) << "\" y=\"" << number(y) << "\" font-size=\"" << number(font.size)
              << "\" fill=\"" << colour(c) << "\" text-anchor=\"" << a << '"'
              << (font.bold ? " font-weight=\"bold\"" : "");
        // Vertical text is rotated by -90° about its own anchor point, so it reads upwards and
        // stays at (x, y).
        if (vertical)
            m_out << " transform=\"rotate(-90 " << number(x) << ' ' << number(y) << ")\"";
        m_out << '>' << HtmlEscape(t) << "</text>\n";
    }
    double textWidth(const std::string& t, const CanvasFont& font) const override
    {
        std::size_t letters = 0;
        // This counts UTF-8 characters, not bytes, because continuation bytes (10xxxxxx) are
        // skipped, so "kalv" and "kälv" both count four. At 9 pt, four letters estimate 4 × 9 ×
        // 0.6 = 21.6 units, or 23.76 in bold.
        for (unsigned char ch : t)
            letters += (ch & 0xC0) != 0x80 ? 1 : 0;
        return static_cast<double>(letters) * font.size * (font.bold ? 0.66 : 0.6);
    }
    void pushClip(double x, double y, double w, double h) override
    {
        // Each clip gets a fresh id built from the prefix and a counter; the second clip of chart
        // 3 is "c3k2".
        const std::string id = m_prefix + std::to_string(++m_clips);
        // The clip opens a group that popClip closes, so every pushClip needs its matching popClip
        // or the SVG is left unbalanced.
        m_out << "<clipPath id=\"" << id << "\"><rect x=\"" << number(x) << "\" y=\"" << number(y)
              << "\" width=\"" << number(w) << "\" height=\"" << number(h) << "\"/></clipPath><g clip-path=\"url(#"
              << id << ")\">\n";
    }
    void popClip() override { m_out << "</g>\n"; }

    std::string svg() const { return m_out.str(); }

private:
    std::string m_prefix;
    std::ostringstream m_out;
    int m_clips = 0;
};

std::string chartSvg(const ReportChart& c, int index)
{
    // The chart is drawn from the origin at the full viewBox size, and the caption serves both as
    // the image's accessible label and as its visible figcaption.
    SvgCanvas canvas("c" + std::to_string(index) + "k");
    DrawChart(c.chart, canvas, 0, 0, ChartWidth, ChartHeight);
    const std::string body = canvas.svg();
    return "<figure><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + number(ChartWidth) + ' '
           + number(ChartHeight) + "\" role=\"img\" aria-label=\"" + HtmlEscape(c.caption) + "\">\n" + body
           + "</svg><figcaption>" + HtmlEscape(c.caption) + "</figcaption></figure>\n";
}

std::string tableHtml(const ReportTable& t)
{
    std::string h = "<table>";
    if (!t.caption.empty())
        h += "<caption>" + HtmlEscape(t.caption) + "</caption>";
    h += "<thead><tr>";
    for (const std::string& c : t.headers)
        h += "<th>" + HtmlEscape(c) + "</th>";
    h += "</tr></thead><tbody>\n";
    for (const std::vector<std::string>& row : t.rows) {
        h += "<tr>";
        for (std::size_t i = 0; i < row.size(); ++i)
            h += (i == 0 ? "<td>" : "<td class=\"n\">") + HtmlEscape(row[i]) + "</td>";
        h += "</tr>\n";
    }
    return h + "</tbody></table>\n";
}

std::string blockHtml(const ReportBlock& block, int& charts)
{
    if (const auto* p = std::get_if<ReportParagraph>(&block))
        return (p->note ? "<p class=\"note\">" : "<p>") + HtmlEscape(p->text) + "</p>\n";
    if (const auto* t = std::get_if<ReportTable>(&block))
        return tableHtml(*t);
    // The counter is passed by reference and raised before use, so the document's first chart is 1
    // and no two charts share a clip prefix.
    if (const auto* c = std::get_if<ReportChart>(&block))
        return chartSvg(*c, ++charts);
    // The three other alternatives have already returned, so this block is the subheading.
    return "<h3>" + HtmlEscape(std::get<ReportSubheading>(block).text) + "</h3>\n";
}

// The page is A4 portrait. Figures avoid page breaks so that a chart stays with its caption, while
// tables may break. Header cells are right-aligned except the first, matching the cells below
// them.
const char* const Style =
    "@page{size:A4 portrait;margin:18mm 16mm}"
    "body{font-family:'DejaVu Sans',sans-serif;font-size:10pt;color:#222;max-width:180mm;margin:auto}"
    "h1{font-size:17pt;margin-bottom:2pt}h2{font-size:13pt;border-bottom:1px solid #999;margin-top:18pt}"
    "h3{font-size:10.5pt;margin-bottom:3pt}p.note{color:#555;font-size:8.5pt}"
    "table{border-collapse:collapse;font-size:8pt;margin:6pt 0;break-inside:auto}"
    "caption{text-align:left;font-weight:bold;padding-bottom:2pt}"
    "th,td{border-bottom:1px solid #ddd;padding:1.5pt 5pt}th{background:#eee;text-align:right}"
    "th:first-child{text-align:left}td.n{text-align:right}"
    "figure{margin:8pt 0;break-inside:avoid}figure svg{width:100%;height:auto;font-family:'DejaVu Sans',sans-serif}"
    "figcaption{font-size:8.5pt;color:#444}"
    ".meta{color:#555;font-size:9pt}";

// A CSS string: quotes and backslashes escaped, and "<" so that no "</style>" can end the styles.
std::string cssString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        // For example, the title a"b<c is written as "a\"b\3c c"; the space after 3c ends the hex
        // escape, so the next letter is not read as part of it.
        if (c == '"' || c == '\\' || c == '<')
            out += c == '<' ? "\\3c " : std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// What a printed page carries in its margins, where the browser supports margin boxes.
std::string pageMargins(const ReportDocument& doc)
{
    // The title and area stand at the head of each printed page, the date and version at the foot
    // left, and the page number with the page total at the foot right.
    return "@page{@top-left{content:" + cssString(doc.title) + ";font-size:7.5pt;color:#555}"
           + "@top-right{content:" + cssString(doc.areaName) + ";font-size:7.5pt;color:#555}"
           + "@bottom-left{content:" + cssString(doc.date + " · Ravik " + doc.version)
           + ";font-size:7.5pt;color:#555}"
           + "@bottom-right{content:\"Sida \" counter(page) \" av \" counter(pages);font-size:7.5pt;color:#555}}";
}

} // namespace

std::string HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Single quotes pass through unchanged; every attribute this file writes is enclosed in double
    // quotes.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string ReportHtml(const ReportDocument& doc)
{
    // The browser tab shows the title and area joined by a dash; the fixed styles and the page
    // margins share one style element.
    std::string h = "<!DOCTYPE html>\n<html lang=\"sv\"><head><meta charset=\"utf-8\"><title>"
                    + HtmlEscape(doc.title + " – " + doc.areaName) + "</title><style>" + Style
                    + pageMargins(doc) + "</style></head><body>\n";
    h += "<h1>" + HtmlEscape(doc.title) + "</h1>\n<p class=\"meta\">" + HtmlEscape(doc.areaName) + " · "
         + HtmlEscape(doc.date) + " · Ravik " + HtmlEscape(doc.version) + "</p>\n";
    int charts = 0;
    for (const ReportSection& s : doc.sections) {
        h += "<section><h2>" + HtmlEscape(s.title) + "</h2>\n";
        for (const ReportBlock& b : s.blocks)
            h += blockHtml(b, charts);
        h += "</section>\n";
    }
    return h + "</body></html>\n";
}

} // namespace ravik
