#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravik::server::pages {

/// A series of a chart over the years: a line (broken where a value is missing), points, or
/// squares with an interval each.
struct ChartSeries
{
    enum class Kind { Line, Points, Intervals } kind = Kind::Line;
    std::string name;
    const char* colour = "#0b4f8a";
    std::vector<int> years;
    std::vector<std::optional<double>> values;
    std::vector<std::pair<double, double>> intervals; ///< low and high of each value (Intervals)
};

/// A chart of `series` over the years with axes and a legend, labelled for a screen reader by
/// `title` and `summary`; `id` makes its labels unique on the page.
std::string YearChart(std::string_view id, std::string_view title, std::string_view summary, std::string_view yTitle,
                      const std::vector<ChartSeries>& series);

/// A small line without axes for a table cell, labelled by `label`.
std::string Sparkline(const std::vector<std::optional<double>>& values, std::string_view label);

} // namespace ravik::server::pages
