/*
 * Writes a ReportDocument as a PDF with cairo. A PageWriter walks the document from top to bottom,
 * keeping a y position on the current page and starting a new page whenever the next piece does
 * not fit; its CairoCanvas is also the surface DrawChart draws charts on. The layout runs twice
 * through the same code: first on a scratch surface to count the pages, then on a PDF surface that
 * streams its bytes into a vector, with that count in every footer.
 */
#include "report/ReportPdf.h"

#include "report/ChartDrawing.h"
#include "report/ReportCanvas.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace ravik {

namespace {

// A4 in points, and the text block on it.
constexpr double PageWidth = 595.28, PageHeight = 841.89;
// The text block's edges in points are 50 in from each side and run from 62 down to 783.89,
// leaving 495.28 points of width; the running head and foot stand outside it.
constexpr double Left = 50, Right = PageWidth - 50, Top = 62, Bottom = PageHeight - 58;
constexpr double Width = Right - Left;
constexpr double ChartHeight = 250;
constexpr Rgb Ink{34, 34, 34};
constexpr Rgb NoteInk{85, 85, 85};
constexpr Rgb Rule{150, 150, 150};
constexpr Rgb HeaderFill{236, 236, 236};
constexpr Rgb RowRule{221, 221, 221};
const char* const FontFamily = "DejaVu Sans";

void setColour(cairo_t* cr, Rgb c)
{
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

class CairoCanvas final : public ReportCanvas
{
public:
    explicit CairoCanvas(cairo_t* cr) : m_cr(cr) {}

    void fillRect(double x, double y, double w, double h, Rgb fill) override
    {
        setColour(m_cr, fill);
        cairo_rectangle(m_cr, x, y, w, h);
        cairo_fill(m_cr);
    }
    void strokeRect(double x, double y, double w, double h, Rgb c, double width) override
    {
        setColour(m_cr, c);
        cairo_set_line_width(m_cr, width);
        cairo_rectangle(m_cr, x, y, w, h);
        cairo_stroke(m_cr);
    }
    void polyline(const std::vector<std::pair<double, double>>& points, Rgb c, double width) override
    {
        if (points.size() < 2)
            return;
        setColour(m_cr, c);
        cairo_set_line_width(m_cr, width);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(m_cr, points.front().first, points.front().second);
        for (std::size_t i = 1; i < points.size(); ++i)
            cairo_line_to(m_cr, points[i].first, points[i].second);
        cairo_stroke(m_cr);
    }
    void text(double x, double y, const std::string& t, const CanvasFont& font, Rgb c, TextAnchor anchor,
              bool vertical = false) override
    {
        // Measuring also sets the font on the context, through useFont in textWidth, and
        // cairo_show_text below relies on that. The anchor becomes a shift: a 40-point label
        // anchored at the middle starts 20 points left of x.
        const double w = textWidth(t, font);
        const double shift = anchor == TextAnchor::Start ? 0 : anchor == TextAnchor::Middle ? w / 2 : w;
        cairo_save(m_cr);
        cairo_translate(m_cr, x, y);
        // Translating before rotating turns vertical text about its anchor point; save and restore
        // keep the transform away from later drawing.
        if (vertical)
            cairo_rotate(m_cr, -M_PI / 2);
        setColour(m_cr, c);
        cairo_move_to(m_cr, -shift, 0);
        cairo_show_text(m_cr, t.c_str());
        cairo_restore(m_cr);
    }
    double textWidth(const std::string& t, const CanvasFont& font) const override
    {
        useFont(font);
        cairo_text_extents_t e;
        cairo_text_extents(m_cr, t.c_str(), &e);
        return e.x_advance;
    }
    void pushClip(double x, double y, double w, double h) override
    {
        // The clip holds until popClip's restore, which also drops any colour, line width or font
        // set in between, so the calls must pair.
        cairo_save(m_cr);
        cairo_rectangle(m_cr, x, y, w, h);
        cairo_clip(m_cr);
    }
    void popClip() override { cairo_restore(m_cr); }

    void useFont(const CanvasFont& font) const
    {
        cairo_select_font_face(m_cr, FontFamily, CAIRO_FONT_SLANT_NORMAL,
                               font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, font.size);
    }

private:
    cairo_t* m_cr;
};

// Lays the document out page by page. The first pass (`show` false) only counts the pages, on a
// scratch surface that measures text the same way, so that the second can write "Sida N av M".
class PageWriter
{
public:
    PageWriter(cairo_t* cr, const ReportDocument& doc, bool show, int pages)
        : m_cr(cr), m_canvas(cr), m_doc(doc), m_show(show), m_pages(pages)
    {
        frame();
    }

    int finish()
    {
        // The last page is emitted here, since room emits the earlier ones; the return value is
        // the number of pages laid out.
        if (m_show)
            cairo_show_page(m_cr);
        return m_page;
    }

    void title()
    {
        line(m_doc.title, {17, true}, Ink, 24);
        line(m_doc.areaName + " · " + m_doc.date + " · Ravik " + m_doc.version, {9, false}, NoteInk, 18);
    }

    void section(const ReportSection& s)
    {
        room(70); // a heading never stands alone at the foot of a page
        m_y += 10;
        line(s.title, {13, true}, Ink, 18);
        m_canvas.fillRect(Left, m_y + 1, Width, 0.6, Rule);
        m_y += 8;
        for (const ReportBlock& b : s.blocks)
            block(b);
    }

private:
    void block(const ReportBlock& b)
    {
        if (const auto* p = std::get_if<ReportParagraph>(&b))
            paragraph(p->text, p->note ? CanvasFont{8.5, false} : CanvasFont{9.5, false}, p->note ? NoteInk : Ink);
        else if (const auto* t = std::get_if<ReportTable>(&b))
            table(*t);
        else if (const auto* c = std::get_if<ReportChart>(&b))
            chart(*c);
        else {
            // A subheading keeps 60 points free, so it is not left at the foot of a page with
            // nothing after it.
            room(60);
            m_y += 4;
            line(std::get<ReportSubheading>(b).text, {10.5, true}, Ink, 15);
        }
    }

    // Starts a new page unless `height` points still fit on this one.
    void room(double height)
    {
        // For example, at y 700 a 70-point heading needs 770, which fits above 783.89; at y 720 it
        // does not, and a new page begins. Both passes count pages, but only the showing pass
        // emits them.
        if (m_y + height <= Bottom)
            return;
        if (m_show)
            cairo_show_page(m_cr);
        ++m_page;
        frame();
    }

    // The running head and foot of the current page, and the text block's top.
    void frame()
    {
        const CanvasFont small{7.5, false};
        m_canvas.text(Left, 36, m_doc.title, small, NoteInk, TextAnchor::Start);
        m_canvas.text(Right, 36, m_doc.areaName, small, NoteInk, TextAnchor::End);
        m_canvas.fillRect(Left, 40, Width, 0.5, Rule);
        m_canvas.fillRect(Left, PageHeight - 44, Width, 0.5, Rule);
        m_canvas.text(Left, PageHeight - 33, m_doc.date + " · Ravik " + m_doc.version, small, NoteInk,
                      TextAnchor::Start);
        // In the counting pass m_pages is 0, so the foot reads "Sida N av N"; max keeps the total
        // from ever falling below the page number.
        m_canvas.text(Right, PageHeight - 33,
                      "Sida " + std::to_string(m_page) + " av " + std::to_string(std::max(m_pages, m_page)), small,
                      NoteInk, TextAnchor::End);
        m_y = Top;
    }

    void line(const std::string& text, const CanvasFont& font, Rgb colour, double height)
    {
        room(height);
        m_y += height;
        // The baseline sits a quarter of the line height above the line's foot, so a 24-point
        // title line ending at y 86 has its baseline at 80.
        m_canvas.text(Left, m_y - height * 0.25, text, font, colour, TextAnchor::Start);
    }

    void paragraph(const std::string& text, const CanvasFont& font, Rgb colour)
    {
        // Words are split at single spaces and added while the line still fits the block; a word
        // that overflows starts the next line, and a single word wider than the block stands
        // alone. Empty text writes no line but still adds the space after it.
        const double height = font.size * 1.4;
        std::string current;
        std::size_t at = 0;
        // The `<=` lets the word after the last space be read: there find fails, and the word runs
        // to the end of the text.
        while (at <= text.size()) {
            std::size_t end = text.find(' ', at);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(at, end - at);
            const std::string tried = current.empty() ? word : current + " " + word;
            if (!current.empty() && m_canvas.textWidth(tried, font) > Width) {
                line(current, font, colour, height);
                current = word;
            } else {
                current = tried;
            }
            at = end + 1;
        }
        if (!current.empty())
            line(current, font, colour, height);
        m_y += font.size * 0.6;
    }

    void chart(const ReportChart& c)
    {
        // The chart and its caption's first line, 276 points in all, are kept on one page; the
        // chart starts four points below the current position.
        room(ChartHeight + 26);
        DrawChart(c.chart, m_canvas, Left, m_y + 4, Width, ChartHeight);
        m_y += ChartHeight + 6;
        paragraph(c.caption, {8.5, false}, NoteInk);
    }

    void table(const ReportTable& t);
    std::vector<double> columnWidths(const ReportTable& t, CanvasFont& font) const;
    void tableRow(const std::vector<std::string>& cells, const std::vector<double>& widths, const CanvasFont& font,
                  bool header);

    cairo_t* m_cr;
    CairoCanvas m_canvas;
    const ReportDocument& m_doc;
    bool m_show;
    int m_pages;
    int m_page = 1;
    double m_y = Top;
};

// Each column as wide as its widest cell; a table wider than the text block gets a smaller font.
std::vector<double> PageWriter::columnWidths(const ReportTable& t, CanvasFont& font) const
{
    // Header cells are measured in bold, every cell gets ten points of padding, and cells beyond
    // the header count are ignored. If the table is too wide, the size drops by half a point and
    // everything is measured again, down to 5.5: from 8 that takes at most five steps. The
    // caller's font is changed, so the rows are drawn at the size that fit.
    for (;;) {
        std::vector<double> widths(t.headers.size(), 0);
        const CanvasFont bold{font.size, true};
        for (std::size_t i = 0; i < t.headers.size(); ++i)
            widths[i] = m_canvas.textWidth(t.headers[i], bold) + 10;
        for (const auto& row : t.rows)
            for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
                widths[i] = std::max(widths[i], m_canvas.textWidth(row[i], font) + 10);
        double total = 0;
        for (double w : widths)
            total += w;
        if (total <= Width || font.size <= 5.5)
            return widths;
        font.size -= 0.5;
    }
}

void PageWriter::tableRow(const std::vector<std::string>& cells, const std::vector<double>& widths,
                          const CanvasFont& font, bool header)
{
    const double height = font.size * 1.6;
    double total = 0;
    for (double w : widths)
        total += w;
    if (header)
        m_canvas.fillRect(Left, m_y, total, height, HeaderFill);
    double x = Left;
    for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        const bool first = i == 0;
        // The first column starts five points in from its left edge, and later columns end five
        // points in from their right edge, so numbers stand right-aligned. The baseline sits at 72
        // % of the row height.
        m_canvas.text(first ? x + 5 : x + widths[i] - 5, m_y + height * 0.72, cells[i], {font.size, header}, Ink,
                      first ? TextAnchor::Start : TextAnchor::End);
        x += widths[i];
    }
    m_y += height;
    m_canvas.fillRect(Left, m_y - 0.4, total, 0.4, RowRule);
}

// A table, its header repeated on every page it runs onto.
void PageWriter::table(const ReportTable& t)
{
    CanvasFont font{8, false};
    const std::vector<double> widths = columnWidths(t, font);
    const double rowHeight = font.size * 1.6;
    const double captionHeight = t.caption.empty() ? 0 : 14;
    // The caption and up to four rows (the header and three more) must fit before the table
    // starts: with 10 rows at 8 points that is 14 + 4 × 12.8 = 65.2 points.
    room(captionHeight + rowHeight * std::min<double>(4, 1 + static_cast<double>(t.rows.size())));
    if (!t.caption.empty()) {
        paragraph(t.caption, {9, true}, Ink);
        // This takes back the space that paragraph adds after its text, so the table sits right
        // under its caption.
        m_y -= 9 * 0.6;
    }
    tableRow(t.headers, widths, font, true);
    for (const auto& row : t.rows) {
        if (m_y + rowHeight > Bottom) {
            // m_y is always above zero, so room(Bottom) never fits and always starts a page, where
            // the header is repeated before the row.
            room(Bottom);
            tableRow(t.headers, widths, font, true);
        }
        tableRow(row, widths, font, false);
    }
    m_y += 8;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    // This is cairo's stream callback: each chunk of PDF output is appended to the vector passed
    // as the closure.
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

int layOut(cairo_t* cr, const ReportDocument& doc, bool show, int pages)
{
    PageWriter writer(cr, doc, show, pages);
    writer.title();
    for (const ReportSection& s : doc.sections)
        writer.section(s);
    return writer.finish();
}

struct SurfaceFree
{
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree
{
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

int countPages(const ReportDocument& doc)
{
    // A 1×1 alpha-only image surface is used; nothing drawn on it is kept, only the layout's page
    // count.
    const Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    const Context cr(cairo_create(scratch.get()));
    return layOut(cr.get(), doc, false, 0);
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReportPdf(const ReportDocument& doc)
{
    const int pages = countPages(doc);
    std::vector<std::uint8_t> bytes;
    Surface surface(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, PageWidth, PageHeight));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, (doc.title + " – " + doc.areaName).c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, ("Ravik " + doc.version).c_str());
    {
        const Context cr(cairo_create(surface.get()));
        layOut(cr.get(), doc, true, pages);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            return std::nullopt;
    }
    // Finishing flushes the rest of the PDF into `bytes`; a failed surface, or no bytes at all,
    // gives nothing.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS || bytes.empty())
        return std::nullopt;
    return bytes;
}

} // namespace ravik
