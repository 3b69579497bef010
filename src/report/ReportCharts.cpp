/*
 * Builds ChartState values for the report's own charts from workspace and outlook data. These are
 * harvest bars and observation lines per recorded year, the outlook fan of median lines and 10–90
 * % ranges per alternative, and the plan's probability curve against the chosen level. Each
 * builder sets a white background, creates its series through the series helper and sizes its axes
 * with yearAxis and roundTop. Drawing is left to DrawChart.
 */
#include "report/ReportCharts.h"

#include "app/state/Workspace.h"
#include "outlook/OutlookView.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// Colours by alternative index, reused cyclically past the fourth.
constexpr Rgb AlternativeColours[] = {{30, 100, 200}, {200, 60, 40}, {40, 140, 60}, {150, 80, 170}};

ChartSeries series(const char* title, Rgb colour, SeriesKind kind, int width = 3)
{
    ChartSeries s;
    s.title = title;
    s.colour = colour;
    s.kind = kind;
    s.lineWidth = width;
    // Line series get markers by default; callers turn them off for reference lines.
    s.markers = kind == SeriesKind::Line;
    return s;
}

// A round top for a value axis that holds `largest`.
double roundTop(double largest, double step)
{
    // Adds 8 % headroom and rounds up to a multiple of step, never going below one step. Example:
    // largest 47 with step 10 gives 50.76, which rounds up to 60; largest 0 gives 10.
    return std::max(step, std::ceil(largest * 1.08 / step) * step);
}

std::vector<const TStatistics*> recordsWithData(const Workspace& ws)
{
    std::vector<const TStatistics*> years;
    // Index 0 of AreaYears is skipped. A record counts only with a positive year and some harvest
    // or observation.
    for (std::size_t i = 1; i < ws.area.AreaYears.size(); ++i) {
        const TStatistics& y = ws.area.AreaYears[i];
        if (y.year > 0 && (y.totalt > 0 || y.obs > 0))
            years.push_back(&y);
    }
    return years;
}

ChartAxis yearAxis(const std::vector<int>& years)
{
    ChartAxis a{"År", 0, 1, 1, 0, 0};
    // With no years, the axis keeps the range 0 to 1 it was built with.
    if (years.empty())
        return a;
    const auto [low, high] = std::minmax_element(years.begin(), years.end());
    // Half a year of margin on each side centres the bars on whole years. Ticks start at the first
    // year and go every second year once the span exceeds 14 years.
    a.min = *low - 0.5;
    a.max = *high + 0.5;
    a.tickInterval = *high - *low > 14 ? 2 : 1;
    a.tickAnchor = *low;
    return a;
}

} // namespace

ChartState HarvestChart(const Workspace& ws)
{
    ChartState c;
    c.background = colours::White;
    c.series = {series("Tjurar", {30, 90, 180}, SeriesKind::Bar), series("Kor", {200, 70, 60}, SeriesKind::Bar),
                series("Tjurkalvar", {120, 170, 230}, SeriesKind::Bar),
                series("Kvigkalvar", {240, 160, 140}, SeriesKind::Bar)};
    std::vector<int> years;
    double largest = 0;
    for (const TStatistics* y : recordsWithData(ws)) {
        years.push_back(y->year);
        // These counts must stay in the same order as the four series above.
        const int counts[] = {y->tjur, y->ko, y->tjurkalv, y->kvigkalv};
        for (std::size_t k = 0; k < 4; ++k) {
            c.series[k].points.emplace_back(y->year, counts[k]);
            largest = std::max<double>(largest, counts[k]);
        }
    }
    c.bottom = yearAxis(years);
    c.left = {"Fällda djur", 0, roundTop(largest, 10), 0, 0, 0};
    return c;
}

ChartState ObservationChart(const Workspace& ws)
{
    ChartState c;
    c.background = colours::White;
    c.series = {series("Älg per 10 mantimmar", {30, 90, 180}, SeriesKind::Line),
                series("Kalv per ko", {40, 140, 60}, SeriesKind::Line),
                series("Tjurandel av vuxna", {200, 70, 60}, SeriesKind::Line)};
    c.series[1].rightAxis = c.series[2].rightAxis = true;
    std::vector<int> years;
    double largest = 0, largestRight = 0;
    for (const TStatistics* y : recordsWithData(ws)) {
        years.push_back(y->year);
        // Observations per man-hour are multiplied by 10 to match the series title.
        const double values[] = {10 * y->obs, y->reprod, y->tjurobs};
        for (std::size_t k = 0; k < 3; ++k) {
            // Zero or negative values become gaps, so the line breaks instead of dropping to 0.
            if (values[k] > 0)
                c.series[k].points.emplace_back(y->year, values[k]);
            else
                c.series[k].points.push_back(ChartPoint::Gap(y->year));
        }
        largest = std::max(largest, values[0]);
        largestRight = std::max({largestRight, values[1], values[2]});
    }
    c.bottom = yearAxis(years);
    c.left = {"Älg per 10 mantimmar", 0, roundTop(largest, 1), 0, 0, 1};
    // The right axis is marked visible, but DrawChart still shows it only when one of its series
    // has points.
    c.right = {"Kalv per ko, tjurandel", 0, roundTop(largestRight, 0.2), 0, 0, 1, true};
    return c;
}

ChartState OutlookFanChart(const OutlookPage& page)
{
    ChartState c;
    c.background = colours::White;
    std::vector<int> years;
    double largest = 0;
    for (const OutlookFan& fan : page.fans) {
        const Rgb colour = AlternativeColours[static_cast<std::size_t>(fan.alternative) % 4];
        const std::string name = "Alternativ " + std::to_string(fan.alternative + 1);
        // The band uses a pale tint of the alternative's colour: 155 plus two fifths of each
        // channel, so (30, 100, 200) gives (167, 195, 235). Its width of 10 prints as 5 points.
        ChartSeries band = series("", {static_cast<std::uint8_t>(155 + colour.r * 2 / 5),
                                       static_cast<std::uint8_t>(155 + colour.g * 2 / 5),
                                       static_cast<std::uint8_t>(155 + colour.b * 2 / 5)},
                                  SeriesKind::Range, 10);
        band.inLegend = false;
        ChartSeries median = series("", colour, SeriesKind::Line);
        median.title = name + " (median)";
        // Fans are offset around each year so that their bands and lines sit side by side; with
        // three fans the shifts are -0.12, 0 and 0.12.
        const double shift = 0.12 * (fan.alternative - (static_cast<double>(page.fans.size()) - 1) / 2);
        for (std::size_t k = 0; k < fan.years.size() && k < fan.bands.size(); ++k) {
            const double x = fan.years[k] + shift;
            // A gap before each year makes that year's p10/p90 pair its own run, which
            // drawLineLike draws as one vertical range.
            if (!band.points.empty())
                band.points.push_back(ChartPoint::Gap(x));
            band.points.emplace_back(x, fan.bands[k].p10);
            band.points.emplace_back(x, fan.bands[k].p90);
            median.points.emplace_back(x, fan.bands[k].p50);
            years.push_back(fan.years[k]);
            largest = std::max(largest, fan.bands[k].p90);
        }
        c.series.push_back(std::move(band));
        c.series.push_back(std::move(median));
    }
    if (page.thresholdUsed > 0 && !years.empty()) {
        ChartSeries threshold = series("Tröskel", {110, 110, 110}, SeriesKind::Line, 2);
        threshold.markers = false;
        const auto [low, high] = std::minmax_element(years.begin(), years.end());
        // The threshold line spans the same half-year margins as the year axis.
        threshold.points = {{*low - 0.5, page.thresholdUsed}, {*high + 0.5, page.thresholdUsed}};
        c.series.push_back(std::move(threshold));
    }
    c.bottom = yearAxis(years);
    c.left = {"Vinterstam per 1000 ha", 0, roundTop(std::max(largest, page.thresholdUsed), 2), 0, 0, 0};
    return c;
}

ChartState PlanCurveChart(const PlanPanel& plan)
{
    ChartState c;
    c.background = colours::White;
    ChartSeries curve = series("Sannolikhet att nå målet", {30, 90, 180}, SeriesKind::Line);
    // most starts at 1, so the quota axis reaches at least 2, even for an empty curve.
    double most = 1;
    for (const auto& [quota, percent] : plan.curve) {
        curve.points.emplace_back(quota, percent);
        most = std::max(most, quota);
    }
    ChartSeries level = series("Nivå", {200, 70, 60}, SeriesKind::Line, 2);
    level.markers = false;
    // The level line runs from 0 to the axis top, across the whole plot.
    level.points = {{0, plan.curveLevel}, {roundTop(most, 1), plan.curveLevel}};
    c.series = {std::move(curve), std::move(level)};
    c.bottom = {"Tilldelning (älgar per 1000 ha)", 0, roundTop(most, 1), 0, 0, 1};
    // Probabilities are in percent, on a fixed 0–100 axis with ticks every 20.
    c.left = {"Sannolikhet (%)", 0, 100, 20, 0, 0};
    return c;
}

} // namespace ravik
