#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/state/ChartState.h"

namespace ravik {

// The content of a report as plain values: sections of paragraphs, tables and charts. It knows
// nothing of pages or markup; the HTML and PDF writers lay it out each in their own way, and the
// charts are the same ChartState the window's charts are drawn from.

/// A paragraph of running text. A note is set apart (smaller, grey): what a part left out, or
/// what a number means.
struct ReportParagraph
{
    std::string text;
    bool note = false;
};

/// A table: a header row and rows of cells. Columns after the first are numbers and stand
/// right-aligned.
struct ReportTable
{
    std::string caption;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};

/// A chart with a caption under it.
struct ReportChart
{
    ChartState chart;
    std::string caption;
};

/// A subheading inside a section.
struct ReportSubheading
{
    std::string text;
};

using ReportBlock = std::variant<ReportParagraph, ReportTable, ReportChart, ReportSubheading>;

struct ReportSection
{
    std::string title;
    std::vector<ReportBlock> blocks;

    void paragraph(std::string text) { blocks.emplace_back(ReportParagraph{std::move(text), false}); }
    void note(std::string text) { blocks.emplace_back(ReportParagraph{std::move(text), true}); }
    void subheading(std::string text) { blocks.emplace_back(ReportSubheading{std::move(text)}); }
    void table(ReportTable t) { blocks.emplace_back(std::move(t)); }
    void chart(ChartState c, std::string caption) { blocks.emplace_back(ReportChart{std::move(c), std::move(caption)}); }
};

/// The whole report. `areaName`, `date` and `version` stand on every page.
struct ReportDocument
{
    std::string title;
    std::string areaName;
    std::string date;    // "2026-12-14"
    std::string version; // Ravik's version
    std::vector<ReportSection> sections;
};

} // namespace ravik
