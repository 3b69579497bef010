// The report's writers: the chart drawn from its state, the HTML and the PDF, and the file
// written whole or not at all.
#include "support/TempDir.h"

#include "report/ChartDrawing.h"
#include "report/ReportCanvas.h"
#include "report/ReportFile.h"
#include "report/ReportHtml.h"
#include "report/ReportPdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace ravik {
namespace {

// Keeps what is drawn: the texts with their places, the boxes filled, and the clip depth.
class RecordingCanvas final : public ReportCanvas
{
public:
    struct Text
    {
        double x, y;
        std::string text;
    };
    std::vector<Text> texts;
    std::vector<Rgb> fills;
    // clipDepth is the current nesting and deepestClip the most seen. The chart test expects one
    // clip level that is popped again.
    int clipDepth = 0;
    int deepestClip = 0;

    void fillRect(double, double, double, double, Rgb fill) override { fills.push_back(fill); }
    void strokeRect(double, double, double, double, Rgb, double) override {}
    void polyline(const std::vector<std::pair<double, double>>&, Rgb, double) override {}
    void text(double x, double y, const std::string& t, const CanvasFont&, Rgb, TextAnchor, bool) override
    {
        texts.push_back({x, y, t});
    }
    double textWidth(const std::string& t, const CanvasFont& font) const override
    {
        // Width is 0.6 of the font size per byte of the string, so a multi-byte letter counts
        // double, but the width is always the same.
        return 0.6 * font.size * static_cast<double>(t.size());
    }
    void pushClip(double, double, double, double) override { deepestClip = std::max(deepestClip, ++clipDepth); }
    void popClip() override { --clipDepth; }
};

ChartState yearChart(double tickInterval)
{
    ChartState c;
    c.bottom = {"År", 2012, 2026, 1, 2012, 0};
    c.left = {"Älgar per 1000 ha", 0, 25, tickInterval, 0, 0};
    ChartSeries s;
    s.title = "Vinterstam";
    s.colour = colours::Yellow;
    s.kind = SeriesKind::Line;
    for (int y = 2012; y <= 2026; ++y)
        s.points.emplace_back(y, y == 2020 ? 40.0 : 10.0); // one value above the axis
    c.series.push_back(s);
    return c;
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // The search restarts after each whole match, so overlapping matches are not counted.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST(ReportChart, KeepsLabelsApartClipsTheSeriesAndDarkensLightColours)
{
    // Tick steps of 1 or 0.5 over 0–25 in under 250 points would put labels less than 10 apart, so
    // the chart must drop labels to keep them at least 14 apart. Interval 0 is checked the same
    // way.
    for (const double interval : {0.0, 1.0, 0.5}) {
        RecordingCanvas canvas;
        DrawChart(yearChart(interval), canvas, 0, 0, 495, 250);
        std::vector<double> leftLabels;
        // Left-axis labels are taken to be texts that start with a digit and are drawn left of x =
        // 40.
        for (const auto& t : canvas.texts)
            if (t.x < 40 && !t.text.empty() && std::isdigit(static_cast<unsigned char>(t.text[0])))
                leftLabels.push_back(t.y);
        ASSERT_GE(leftLabels.size(), 3u) << interval;
        for (std::size_t i = 1; i < leftLabels.size(); ++i)
            EXPECT_GE(std::abs(leftLabels[i] - leftLabels[i - 1]), 13.9) << "interval " << interval;
        EXPECT_EQ(canvas.deepestClip, 1);
        EXPECT_EQ(canvas.clipDepth, 0);
        EXPECT_NE(std::find_if(canvas.texts.begin(), canvas.texts.end(),
                               [](const auto& t) { return t.text == "Vinterstam"; }),
                  canvas.texts.end())
            << "the legend names the series";
    }
    for (const Rgb light : {colours::Yellow, colours::Aqua, colours::Lime, colours::White, colours::Gold}) {
        const Rgb printed = PrintColour(light);
        // Luminance with weights 0.299, 0.587 and 0.114 must be at most 125.5 once a light colour
        // is printed.
        EXPECT_LE(0.299 * printed.r + 0.587 * printed.g + 0.114 * printed.b, 125.5);
    }
    for (const Rgb kept : {colours::Maroon, colours::SkyBlue, Rgb{168, 195, 235}})
        EXPECT_EQ(PrintColour(kept), kept) << "dark colours and pale tints print as they are";
}

ReportDocument sample(int rows)
{
    // The ampersand and angle brackets in the area name, and the quotes in the paragraph below,
    // test escaping.
    ReportDocument doc{"Älgförvaltningsrapport", "Åby & <Öna>", "2026-12-14", "1.0.0.1", {}};
    ReportSection s{"Underlaget", {}};
    s.paragraph("Älgar per 1000 ha: \"8,4\" före jakt.");
    ReportTable t{"Tabell", {"År", "Tjurar"}, {}};
    for (int i = 0; i < rows; ++i)
        t.rows.push_back({std::to_string(2000 + i), std::to_string(i)});
    s.table(t);
    // Two charts in one section, each becoming its own SVG that needs a clip id of its own.
    s.chart(yearChart(0), "Första diagrammet");
    s.chart(yearChart(1), "Andra diagrammet");
    doc.sections.push_back(s);
    return doc;
}

TEST(ReportHtml, IsOneEscapedFileWithAnSvgPerChartAndClipIdsOfTheirOwn)
{
    const std::string html = ReportHtml(sample(3));
    EXPECT_NE(html.find("Åby &amp; &lt;Öna&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<Öna>"), std::string::npos);
    EXPECT_NE(html.find("&quot;8,4&quot;"), std::string::npos);
    EXPECT_EQ(countOf(html, "<svg"), 2u);
    EXPECT_EQ(countOf(html, "<img"), 0u);
    std::set<std::string> ids;
    const std::regex id("clipPath id=\"([^\"]+)\"");
    // insert fails on a repeated id, so each clipPath id must be new.
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(ids.insert((*it)[1]).second) << (*it)[1];
    EXPECT_EQ(ids.size(), 2u);
}

TEST(ReportPdf, EmbedsItsFontsAndRunsLongTablesOntoNumberedPages)
{
    // Three rows fit on one page, while 200 rows must run onto at least four.
    for (const auto& [rows, atLeastPages] : {std::pair{3, 1}, std::pair{200, 4}}) {
        const std::optional<std::vector<std::uint8_t>> pdf = ReportPdf(sample(rows));
        ASSERT_TRUE(pdf);
        const std::string bytes(pdf->begin(), pdf->end());
        EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
        EXPECT_NE(bytes.find("/FontFile2"), std::string::npos) << "TrueType embedded";
        EXPECT_EQ(bytes.find("/BaseFont /Helvetica"), std::string::npos) << "no font left to the reader";
        const std::smatch count = [&] {
            std::smatch m;
            // The page count is read from the Count of the /Pages object.
            std::regex_search(bytes, m, std::regex("/Type /Pages[^>]*/Count (\\d+)"));
            return m;
        }();
        ASSERT_FALSE(count.empty());
        EXPECT_GE(std::stoi(count[1]), atLeastPages) << rows << " rows";
    }
}

TEST(ReportFile, IsWrittenWholeOrNotAtAll)
{
    test::TempDir dir;
    const std::filesystem::path old = dir.path() / "rapport.pdf";
    // A short existing file: after a write its size exceeds 1000 bytes, which shows it was
    // replaced, and the write returns no problem.
    std::ofstream(old) << "gammal";
    const std::filesystem::path notAFolder = dir.path() / "fil";
    std::ofstream(notAFolder) << "x";
    const ReportDocument doc = sample(3);

    EXPECT_FALSE(WriteReport(doc, old.string(), ReportFormat::Pdf));
    EXPECT_GT(std::filesystem::file_size(old), 1000u);
    // An upper-case extension still selects HTML.
    const auto html = dir.path() / "rapport.HTML";
    EXPECT_EQ(ReportFormatOf(html.string()), ReportFormat::Html);
    EXPECT_FALSE(WriteReport(doc, html.string(), ReportFormatOf(html.string())));

    // Three paths that cannot be written: under a regular file, in a missing folder, and the
    // folder itself.
    for (const std::filesystem::path& bad : {notAFolder / "r.pdf", dir.path() / "saknas" / "r.pdf", dir.path()}) {
        const std::optional<std::string> problem = WriteReport(doc, bad.string(), ReportFormat::Pdf);
        ASSERT_TRUE(problem) << bad;
        EXPECT_NE(problem->find("kunde inte sparas"), std::string::npos);
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the three files made here remain, so failed writes leave no temporary file behind.
    EXPECT_EQ(names, (std::vector<std::string>{"fil", "rapport.HTML", "rapport.pdf"})) << "no temporary file left";
}

} // namespace
} // namespace ravik
