/*
 * Draws SVG charts as strings: YearChart for a full chart over the years and Sparkline for a small
 * trend line in a table cell. YearChart first scans every series for the year range and the
 * largest value, rounds that to an axis top with axisTop, and sets up a Frame that maps years and
 * values to positions. axes and drawn both use that Frame, so gridlines, labels and marks line up.
 * Coordinates are written with num, which keeps the decimal point that SVG needs, while visible
 * labels go through Decimal and its comma.
 */
#include "pages/Charts.h"

#include "pages/Html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ravik::server::pages {

namespace {

// Size of the drawing in SVG user units, and the margins left for the tick labels, the rotated y
// title and the year labels.
constexpr double Width = 640, Height = 300, Left = 74, Right = 26, Top = 14, Bottom = 40;

// One decimal is enough precision for a coordinate in user units.
std::string num(double x)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", x);
    return buffer;
}

// A round top for the y axis above `largest`, and its step for about five ticks.
std::pair<double, double> axisTop(double largest)
{
    // Non-positive and NaN maxima both fail this test and get an axis from 0 to 1 in steps of 0.2.
    if (!(largest > 0))
        return {1, 0.2};
    // Worked example: largest 37 gives raw 8.14 and magnitude 1. The first factor reaching 8.14 is
    // 10, so the step is 10 and the top is 10 × ceil(38.85 / 10) = 40. The 5 % headroom keeps the
    // highest point below the top gridline.
    const double raw = largest * 1.1 / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (const double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (f * magnitude >= raw) {
            step = f * magnitude;
            break;
        }
    return {step * std::ceil(largest * 1.05 / step), step};
}

// Maps years to x between the left and right margins, and values to y with 0 at the plot bottom
// (260) and top at 14. A single year (last equal to first) is placed in the middle.
struct Frame
{
    int first = 0, last = 0;
    double top = 1;
    double x(double year) const
    {
        return Left + (last > first ? (year - first) / (last - first) : 0.5) * (Width - Left - Right);
    }
    double y(double value) const { return Top + (1 - value / top) * (Height - Top - Bottom); }
};

std::string axes(const Frame& f, double step, std::string_view yTitle)
{
    std::string svg;
    // The half-step tolerance lets a floating-point sum such as 0.2 added five times still reach
    // the top gridline.
    for (double v = 0; v <= f.top + step / 2; v += step) {
        svg += "<line x1=\"" + num(Left) + "\" x2=\"" + num(Width - Right) + "\" y1=\"" + num(f.y(v)) + "\" y2=\""
               + num(f.y(v)) + "\" stroke=\"#ddd\"/>";
        // Tick labels get two decimals for steps below 0.1, one for steps below 1, and none
        // otherwise.
        svg += "<text x=\"" + num(Left - 6) + "\" y=\"" + num(f.y(v) + 4) + "\" text-anchor=\"end\" font-size=\"12\">"
               + Decimal(v, step < 1 ? (step < 0.1 ? 2 : 1) : 0) + "</text>";
    }
    // Spans of more than eight years label every second year, so the labels don't overlap.
    const int every = f.last - f.first > 8 ? 2 : 1;
    for (int year = f.first; year <= f.last; year += every)
        svg += "<text x=\"" + num(f.x(year)) + "\" y=\"" + num(Height - Bottom + 18)
               + "\" text-anchor=\"middle\" font-size=\"12\">" + std::to_string(year) + "</text>";
    svg += "<line x1=\"" + num(Left) + "\" x2=\"" + num(Width - Right) + "\" y1=\"" + num(f.y(0)) + "\" y2=\""
           + num(f.y(0)) + "\" stroke=\"#333\"/>";
    svg += "<text x=\"14\" y=\"" + num(Top + (Height - Top - Bottom) / 2) + "\" font-size=\"12\" text-anchor=\"middle\" "
           "transform=\"rotate(-90 14 " + num(Top + (Height - Top - Bottom) / 2) + ")\">" + Escape(yTitle) + "</text>";
    return svg;
}

// A Line series becomes one path in which a missing value starts a new subpath with M, leaving a
// gap. The other kinds get a circle per value or, for Intervals, a square plus a vertical bar from
// the low end to the high end cut at the axis top. Only indices present in both years and values
// are drawn, and a bar appears only where an interval exists at that index.
std::string drawn(const Frame& f, const ChartSeries& s)
{
    std::string svg;
    const std::string colour = s.colour;
    if (s.kind == ChartSeries::Kind::Line) {
        std::string path;
        bool open = false;
        for (std::size_t i = 0; i < s.years.size() && i < s.values.size(); ++i) {
            if (!s.values[i]) {
                open = false;
                continue;
            }
            path += (open ? " L" : " M") + num(f.x(s.years[i])) + " " + num(f.y(*s.values[i]));
            open = true;
        }
        return "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2.5\"/>";
    }
    for (std::size_t i = 0; i < s.years.size() && i < s.values.size(); ++i) {
        if (!s.values[i])
            continue;
        const double x = f.x(s.years[i]), y = f.y(*s.values[i]);
        if (s.kind == ChartSeries::Kind::Points) {
            svg += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"4\" fill=\"" + colour + "\"/>";
            continue;
        }
        if (i < s.intervals.size())
            svg += "<line x1=\"" + num(x) + "\" x2=\"" + num(x) + "\" y1=\"" + num(f.y(s.intervals[i].first))
                   + "\" y2=\"" + num(f.y(std::min(f.top, s.intervals[i].second))) + "\" stroke=\"" + colour
                   + "\" stroke-width=\"2\"/>";
        svg += "<rect x=\"" + num(x - 5) + "\" y=\"" + num(y - 5) + "\" width=\"10\" height=\"10\" fill=\"" + colour + "\"/>";
    }
    return svg;
}

} // namespace

std::string YearChart(std::string_view id, std::string_view title, std::string_view summary, std::string_view yTitle,
                      const std::vector<ChartSeries>& series)
{
    Frame f;
    bool any = false;
    double largest = 0;
    for (const ChartSeries& s : series)
        for (std::size_t i = 0; i < s.years.size(); ++i) {
            // The year range comes from every year of every series, even where the value is
            // missing, so gaps still widen the axis.
            f.first = any ? std::min(f.first, s.years[i]) : s.years[i];
            f.last = any ? std::max(f.last, s.years[i]) : s.years[i];
            any = true;
            if (i < s.values.size() && s.values[i])
                largest = std::max(largest, *s.values[i]);
            // An interval's high end may raise the axis, but only up to twice the largest value
            // seen so far, the value at the same index included. A wide interval therefore can't
            // flatten the rest: a density of 10 with a high end of 50 counts as 20.
            if (i < s.intervals.size())
                largest = std::max(largest, std::min(s.intervals[i].second, 2 * largest));
        }
    const auto [top, step] = axisTop(largest);
    f.top = top;
    const std::string ids(id);
    std::string html = "<figure><svg viewBox=\"0 0 " + num(Width) + " " + num(Height) + "\" width=\"" + num(Width)
                       + "\" height=\"" + num(Height) + "\" role=\"img\" aria-labelledby=\"" + ids + "-t " + ids
                       + "-d\"><title id=\"" + ids + "-t\">" + Escape(title) + "</title><desc id=\"" + ids + "-d\">"
                       + Escape(summary) + "</desc>";
    // With no years at all the figure keeps its title, description and legend but gets no axes or
    // marks.
    if (any) {
        html += axes(f, step, yTitle);
        for (const ChartSeries& s : series)
            html += drawn(f, s);
    }
    html += "</svg><figcaption>" + Escape(title);
    // The legend repeats each series' colour as a small square beside its escaped name, hidden
    // from screen readers since the desc already describes the chart.
    for (const ChartSeries& s : series)
        html += " <svg width=\"14\" height=\"14\" aria-hidden=\"true\"><rect width=\"14\" height=\"14\" fill=\""
                + std::string(s.colour) + "\"/></svg> " + Escape(s.name);
    html += "</figcaption></figure>\n";
    return html;
}

// Points are spread evenly by index from x 2 to 108, and a single value sits in the middle. y
// scales each value against the largest, which reaches y 2, while zero lies at 28; with no
// positive value every point lies on the bottom. A missing value breaks the line as in a chart.
std::string Sparkline(const std::vector<std::optional<double>>& values, std::string_view label)
{
    constexpr double W = 110, H = 30;
    double largest = 0;
    for (const std::optional<double>& v : values)
        if (v)
            largest = std::max(largest, *v);
    std::string path;
    bool open = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i]) {
            open = false;
            continue;
        }
        const double x = values.size() > 1 ? 2 + (W - 4) * static_cast<double>(i) / static_cast<double>(values.size() - 1)
                                           : W / 2;
        const double y = largest > 0 ? H - 2 - (H - 4) * *values[i] / largest : H - 2;
        path += (open ? " L" : " M") + num(x) + " " + num(y);
        open = true;
    }
    return "<svg class=\"spark\" viewBox=\"0 0 110 30\" width=\"110\" height=\"30\" role=\"img\" aria-label=\""
           + Escape(label) + "\"><path d=\"" + path + "\" fill=\"none\" stroke=\"#0b4f8a\" stroke-width=\"2\"/></svg>";
}

} // namespace ravik::server::pages
