/*
 * Lays out and draws a chart state onto an abstract report canvas. DrawChart sizes the titles,
 * legend and foot, derives the plot box, draws axes and grid, then clips to the plot and draws
 * bars before the line-like series, and ends with the legend and foot. Plot maps axis values to
 * canvas points and is shared by every drawing helper, while tickValues chooses tick positions and
 * thins them to fit. A series takes part only when drawn says so, and series colours pass through
 * PrintColour. pushClip and popClip stay paired around the series so that the legend and foot are
 * never clipped.
 */
#include "report/ChartDrawing.h"

#include "core/NumberFormat.h"
#include "report/ReportCanvas.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ravik {

namespace {

constexpr Rgb Ink{40, 40, 40};
constexpr Rgb GridLine{225, 225, 225};
constexpr Rgb Frame{120, 120, 120};
constexpr double PixelToPoint = 0.5; // the window's line widths in pixels, as printed
const CanvasFont TickFont{7, false};
const CanvasFont AxisFont{7.5, false};
const CanvasFont TitleFont{9, true};
const CanvasFont LegendFont{7.5, false};

// A series takes part in drawing, legend entries, bar counts, bar slots and category labels only
// when it is active and has at least one point.
bool drawn(const ChartSeries& s)
{
    return s.active && !s.points.empty();
}

// The right axis counts as used only when it is visible and at least one drawn series is plotted
// against it; otherwise its labels and title are skipped and the plot keeps the narrower right
// margin.
bool rightAxisUsed(const ChartState& c)
{
    return c.right.visible && std::any_of(c.series.begin(), c.series.end(), [](const ChartSeries& s) {
               return drawn(s) && s.rightAxis;
           });
}

// The values of the labelled ticks of an axis: from its anchor at its interval, or a round step
// that gives about six ticks.
std::vector<double> tickValues(const ChartAxis& a, double length, double spacing)
{
    const double span = a.max - a.min;
    // A zero, negative, NaN or infinite span yields a single tick at the minimum, which also keeps
    // the loops below from running with a useless step.
    if (!(span > 0) || !std::isfinite(span))
        return {a.min};
    double step = a.tickInterval;
    double anchor = a.tickAnchor;
    // The axis's own interval is dropped when it is unset or would give more than 40 ticks; a
    // 1-2-5 step near span/6 is then used, anchored at 0. Example: span 37 gives raw 6.17 and
    // power 1, and the ratio is above 5, so the step is 10.
    if (!(step > 0) || span / step > 40) {
        const double raw = span / 6;
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        step = power * (raw / power <= 1 ? 1 : raw / power <= 2 ? 2 : raw / power <= 5 ? 5 : 10);
        anchor = 0;
    }
    // Ticks closer than `spacing` points are thinned to every second, fifth or tenth.
    const double base = step;
    // Each factor is tried in turn until ticks are at least `spacing` apart. Example: base 1, span
    // 100, length 200, spacing 14: 1400 > 200 gives step 2, 700 gives 5, 280 gives 10, and at 140
    // the step stays 10.
    for (const double factor : {2.0, 5.0, 10.0, 20.0, 50.0})
        if (span / step * spacing > length)
            step = base * factor;
    std::vector<double> ticks;
    // The first tick is the smallest anchor + k·step at or above min; the 1e-9 tolerances keep
    // ticks that lie on min or max despite rounding. Example: anchor 2000, step 2, min 1999.5:
    // ceil(-0.25) is 0, so ticks start at 2000.
    for (double v = anchor + std::ceil((a.min - anchor) / step - 1e-9) * step; v <= a.max + step * 1e-9; v += step)
        ticks.push_back(std::abs(v) < step * 1e-9 ? 0 : v);
    return ticks;
}

std::string tickText(const ChartAxis& a, double v)
{
    // Magnitude axes label negative values by their absolute value, and a negative decimals
    // setting is treated as 0.
    return F4(a.magnitudes ? std::abs(v) : v, std::max(0, a.decimals));
}

// The plot's box and the mapping of axis values into it.
struct Plot
{
    double x = 0, y = 0, w = 0, h = 0;
    ChartAxis bottom, left, right;

    double px(double v) const { return x + (v - bottom.min) / span(bottom) * w; }
    // Canvas y grows downwards, so the axis minimum maps to the bottom edge y + h and the maximum
    // maps to the top edge y.
    double py(double v, bool onRight) const
    {
        const ChartAxis& a = onRight ? right : left;
        return y + h - (v - a.min) / span(a) * h;
    }
    // A zero or inverted range is replaced by 1, so the mappings never divide by zero.
    static double span(const ChartAxis& a) { return a.max > a.min ? a.max - a.min : 1; }
};

// The legend's entries and how many rows they take in width `w`.
struct LegendEntry
{
    std::string title;
    Rgb colour;
    // The room the entry takes in its row: 14 points before the title (the swatch is 9 wide and
    // the text starts 12 in), the title's width, and 10 points of spacing.
    double width = 0;
};

std::vector<LegendEntry> legendEntries(const ChartState& c, const ReportCanvas& canvas)
{
    std::vector<LegendEntry> entries;
    // Series that share a title get one entry, in the colour of the first of them; untitled
    // series, hidden series and series kept out of the legend get none.
    for (const ChartSeries& s : c.series)
        if (drawn(s) && s.inLegend && !s.title.empty()
            && std::none_of(entries.begin(), entries.end(), [&s](const LegendEntry& e) { return e.title == s.title; }))
            entries.push_back({s.title, PrintColour(s.colour), 14 + canvas.textWidth(s.title, LegendFont) + 10});
    return entries;
}

// Wraps entries by the same rule as drawLegend, so the reserved height matches the rows drawn. A
// break happens only when the row already holds an entry, so an entry wider than w still gets a
// row of its own.
int legendRows(const std::vector<LegendEntry>& entries, double w)
{
    int rows = entries.empty() ? 0 : 1;
    double at = 0;
    for (const LegendEntry& e : entries) {
        if (at > 0 && at + e.width > w) {
            ++rows;
            at = 0;
        }
        at += e.width;
    }
    return rows;
}

void drawLegend(const std::vector<LegendEntry>& entries, ReportCanvas& canvas, double x, double y, double w)
{
    double at = 0;
    for (const LegendEntry& e : entries) {
        if (at > 0 && at + e.width > w) {
            at = 0;
            // Rows are 11 points apart, the same height per row that DrawChart reserves.
            y += 11;
        }
        canvas.fillRect(x + at, y - 6, 9, 6, e.colour);
        canvas.text(x + at + 12, y, e.title, LegendFont, Ink, TextAnchor::Start);
        at += e.width;
    }
}

// Named categories: the labels of the bars at their positions, in place of the bottom ticks.
std::map<double, std::string> categoryLabels(const ChartState& c)
{
    // The map is keyed by x, so labels come out in ascending position, and where several bars
    // share a position, the first label met is kept.
    std::map<double, std::string> labels;
    for (const ChartSeries& s : c.series)
        if (drawn(s) && s.kind == SeriesKind::Bar)
            for (const ChartPoint& p : s.points)
                if (!p.label.empty())
                    labels.emplace(p.x, p.label);
    return labels;
}

void drawAxes(const ChartState& c, const Plot& p, bool right, ReportCanvas& canvas)
{
    // Left ticks stay at least 14 points apart, and each one draws a full-width grid line and a
    // label right-aligned just left of the plot.
    for (double v : tickValues(p.left, p.h, 14)) {
        const double y = p.py(v, false);
        canvas.polyline({{p.x, y}, {p.x + p.w, y}}, GridLine, 0.4);
        canvas.text(p.x - 3, y + 2.5, tickText(p.left, v), TickFont, Ink, TextAnchor::End);
    }
    if (right)
        for (double v : tickValues(p.right, p.h, 14))
            canvas.text(p.x + p.w + 3, p.py(v, true) + 2.5, tickText(p.right, v), TickFont, Ink, TextAnchor::Start);
    const std::map<double, std::string> categories = categoryLabels(c);
    // When any bar carries a label, the labelled positions replace the numeric bottom ticks
    // completely.
    if (!categories.empty()) {
        for (const auto& [v, label] : categories)
            canvas.text(p.px(v), p.y + p.h + 9, label, TickFont, Ink, TextAnchor::Middle);
    } else {
        for (double v : tickValues(p.bottom, p.w, 34))
            canvas.text(p.px(v), p.y + p.h + 9, tickText(p.bottom, v), TickFont, Ink, TextAnchor::Middle);
    }
    // The frame is stroked after the grid lines, so it lies over their ends.
    canvas.strokeRect(p.x, p.y, p.w, p.h, Frame, 0.6);
    if (!p.left.title.empty())
        canvas.text(p.x - 26, p.y + p.h / 2, p.left.title, AxisFont, Ink, TextAnchor::Middle, true);
    if (right && !p.right.title.empty())
        canvas.text(p.x + p.w + 30, p.y + p.h / 2, p.right.title, AxisFont, Ink, TextAnchor::Middle, true);
    if (!p.bottom.title.empty())
        canvas.text(p.x + p.w / 2, p.y + p.h + 20, p.bottom.title, AxisFont, Ink, TextAnchor::Middle);
}

// The narrowest distance between two neighbouring bar positions, in points.
double barSlot(const ChartState& c, const Plot& p)
{
    std::vector<double> xs;
    for (const ChartSeries& s : c.series)
        if (drawn(s) && s.kind == SeriesKind::Bar)
            for (const ChartPoint& pt : s.points)
                xs.push_back(pt.x);
    std::sort(xs.begin(), xs.end());
    // With fewer than two distinct bar positions, the slot stays at an eighth of the plot width.
    double slot = p.w / 8;
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (xs[i] - xs[i - 1] > 1e-9)
            slot = std::min(slot, (xs[i] - xs[i - 1]) / Plot::span(p.bottom) * p.w);
    return slot * 0.8;
}

void drawBars(const ChartState& c, const Plot& p, ReportCanvas& canvas)
{
    int count = 0;
    for (const ChartSeries& s : c.series)
        count += drawn(s) && s.kind == SeriesKind::Bar ? 1 : 0;
    if (count == 0)
        return;
    const bool stacked = c.barLayout == BarLayout::Stacked;
    const double slot = barSlot(c, p);
    // Side-by-side bars split the slot evenly among the bar series, and each series takes the
    // column given by its index.
    const double width = stacked ? slot : slot / count;
    std::map<double, std::pair<double, double>> stack; // per position: the heights below and above 0
    int index = 0;
    for (const ChartSeries& s : c.series) {
        if (!drawn(s) || s.kind != SeriesKind::Bar)
            continue;
        const Rgb colour = PrintColour(s.colour);
        for (const ChartPoint& pt : s.points) {
            if (pt.gap)
                continue;
            double base = 0;
            if (stacked) {
                // Positive and negative values stack separately from 0. Example: values 3, -2 and
                // 4 at one x get the bases 0, 0 and 3.
                auto& [below, above] = stack[pt.x];
                base = pt.y < 0 ? below : above;
                (pt.y < 0 ? below : above) += pt.y;
            }
            const double left = p.px(pt.x) - slot / 2 + (stacked ? 0 : index * width);
            // Taking the max and min of the two ends gives the upper and lower edge whatever the
            // sign, so the rectangle's height is never negative.
            const double top = p.py(std::max(base, base + pt.y), s.rightAxis);
            const double bottom = p.py(std::min(base, base + pt.y), s.rightAxis);
            canvas.fillRect(left, top, width, bottom - top, colour);
            // A negative markDecimals means no value labels are drawn.
            if (s.markDecimals >= 0)
                canvas.text(left + width / 2, top - 2, F4(pt.y, s.markDecimals), TickFont, Ink, TextAnchor::Middle);
        }
        // The index advances only for drawn bar series, so columns stay contiguous.
        ++index;
    }
}

// Lines, points and ranges, each run of points between two gaps on its own.
void drawLineLike(const ChartSeries& s, const Plot& p, ReportCanvas& canvas)
{
    const Rgb colour = PrintColour(s.colour);
    // Window pixel widths are halved into points, with a floor of 0.5; width 3 becomes 1.5 points.
    const double width = std::max(0.5, s.lineWidth * PixelToPoint);
    std::vector<std::pair<double, double>> run;
    // A line needs at least two points. A range is drawn from the first and last points of the run
    // as a vertical bar centred on the first point's x, so each range run is meant to hold a low
    // and a high point at one x.
    const auto flush = [&] {
        if (s.kind == SeriesKind::Line && run.size() > 1)
            canvas.polyline(run, colour, width);
        if (s.kind == SeriesKind::Range && !run.empty()) {
            const auto [low, high] = std::minmax({run.front().second, run.back().second});
            canvas.fillRect(run.front().first - width / 2, low, width, std::max(0.5, high - low), colour);
        }
        run.clear();
    };
    for (const ChartPoint& pt : s.points) {
        if (pt.gap) {
            flush();
            continue;
        }
        run.emplace_back(p.px(pt.x), p.py(pt.y, s.rightAxis));
        // Markers are 4-point squares centred on the point.
        if (s.kind == SeriesKind::Points || (s.kind == SeriesKind::Line && s.markers))
            canvas.fillRect(run.back().first - 2, run.back().second - 2, 4, 4, colour);
    }
    // The last run is drawn here, because it has no gap after it.
    flush();
}

} // namespace

Rgb PrintColour(Rgb c)
{
    // White and the light, strong colours (yellow, aqua, lime, gold) vanish on paper; pale
    // tints (a band behind a line, sky blue) read well and stay.
    const double luminance = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    const int saturation = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    constexpr double Lightest = 125;
    // Colours at or below luminance 125 are kept, as are greyish ones under 235 whose channels
    // differ by less than 150. The rest are scaled to luminance 125. Example: yellow (255, 255, 0)
    // has luminance 225.9 and saturation 255, so it becomes (141, 141, 0).
    if (luminance <= Lightest || (luminance < 235 && saturation < 150))
        return c;
    // One factor for every channel keeps the ratios between the channels, which keeps the hue.
    const double f = Lightest / luminance;
    const auto scale = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * f)); };
    return {scale(c.r), scale(c.g), scale(c.b)};
}

void DrawChart(const ChartState& c, ReportCanvas& canvas, double x, double y, double w, double h)
{
    const bool right = rightAxisUsed(c);
    const std::vector<LegendEntry> legend = legendEntries(c, canvas);
    // Each title line takes 12 points. The legend is wrapped in w - 40, the same width drawLegend
    // gets.
    const double titleHeight = c.titleVisible ? 12.0 * static_cast<double>(c.title.size()) : 0;
    const double footHeight = c.footVisible && !c.foot.empty() ? 11 : 0;
    const double legendHeight = 11.0 * legendRows(legend, w - 40);
    // The plot starts 40 points in from the left and 6 points below the titles, and it leaves 42
    // points on the right when the right axis is used and 10 points otherwise.
    Plot p{x + 40, y + titleHeight + 6, w - 40 - (right ? 42 : 10), 0, c.bottom, c.left, c.right};
    // The height is what remains after 26 points for the bottom labels, the legend rows and the
    // foot. Example: h 300 with one title line, one legend row and a foot gives 300 - 18 - 26 - 11
    // - 11 = 234.
    p.h = h - (p.y - y) - 26 - legendHeight - footHeight;
    for (std::size_t i = 0; c.titleVisible && i < c.title.size(); ++i)
        canvas.text(x + w / 2, y + 10 + 12.0 * static_cast<double>(i), c.title[i], TitleFont, Ink, TextAnchor::Middle);
    // Titles are printed even when the box is too small; below 20 points in either direction,
    // nothing else is drawn.
    if (p.h < 20 || p.w < 20)
        return;
    drawAxes(c, p, right, canvas);
    // The clip reaches one point beyond the frame above and below, so strokes on the axis limits
    // keep their full width.
    canvas.pushClip(p.x, p.y - 1, p.w, p.h + 2);
    // Bars go first, so lines, points and ranges lie over them.
    drawBars(c, p, canvas);
    for (const ChartSeries& s : c.series)
        if (drawn(s) && s.kind != SeriesKind::Bar)
            drawLineLike(s, p, canvas);
    canvas.popClip();
    // The legend baseline is 34 points below the plot, under the bottom tick labels and the axis
    // title.
    drawLegend(legend, canvas, p.x, p.y + p.h + 34, w - 40);
    if (footHeight > 0)
        canvas.text(x + w / 2, y + h - 2, c.foot, LegendFont, Ink, TextAnchor::Middle);
}

} // namespace ravik
