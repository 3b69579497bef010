#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ravik {

/// The mouse buttons the chart editors tell apart.
enum class MouseButton { Left, Right };

struct Rgb
{
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

namespace colours {
constexpr Rgb SkyBlue{166, 202, 240};
constexpr Rgb MediumGrey{160, 160, 164};
constexpr Rgb Grey{128, 128, 128};
constexpr Rgb DarkGrey{51, 51, 51};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Yellow{255, 255, 0};
constexpr Rgb YellowGreen{154, 205, 50};
constexpr Rgb DarkGreen{0, 100, 0};
constexpr Rgb Lime{0, 255, 0};
constexpr Rgb Gold{255, 215, 0};
constexpr Rgb Aqua{0, 255, 255};
constexpr Rgb Maroon{128, 0, 0};
constexpr Rgb DarkOrchid{120, 70, 160};
constexpr Rgb Orchid{186, 110, 220};
constexpr Rgb Plum{245, 200, 255};
constexpr Rgb DodgerBlue{30, 144, 255};
constexpr Rgb HotPink{255, 105, 180};
} // namespace colours

/// The charts of the main window, by their names.
enum class ChartId : int {
    Chart1,  ///< "Vinterstam": winter population by age (upper left)
    Chart2,  ///< "Fällda djur": harvest by age (upper left)
    Chart3,  ///< land-use pie (page "Markanvändning")
    Chart4,  ///< slaughter weight by age (page "Slaktvikt")
    Chart5,  ///< the year chart of the estimation (upper right)
    Chart6,  ///< fecundity by age (page "Reproduktion")
    Chart7,  ///< mortality by age (page "Annan dödlighet")
    Chart8,  ///< reproduction and bull share per year (upper left, a view of "Visa")
    Chart9,  ///< mean ages and harvest (upper left, a view of "Visa")
    Chart10, ///< predators per year (page "Rovdjur")
    Count
};
constexpr int ChartCount = static_cast<int>(ChartId::Count);

/// How bar series share a position: side by side, or one on the other (the age pyramids, with
/// females as negative values).
enum class BarLayout { Grouped, Stacked };

/// How a series is drawn: bars, a line through its points, the points alone, or a range: a bar
/// `lineWidth` pixels wide from its first point to its second, with flat ends.
enum class SeriesKind { Bar, Line, Points, Range };

struct ChartPoint
{
    ChartPoint() = default;
    ChartPoint(double px, double py, std::string name = {}) : x(px), y(py), label(std::move(name)) {}

    double x = 0;
    double y = 0;
    /// The name of a labelled bar ("Vinterstam"); bars with names stand in named categories.
    std::string label;
    /// No value at x (a year without an observation): a line breaks here, and nothing is drawn.
    bool gap = false;
    bool operator==(const ChartPoint&) const = default;

    /// The gap at x.
    static ChartPoint Gap(double px)
    {
        ChartPoint p(px, 0);
        p.gap = true;
        return p;
    }
};

struct ChartSeries
{
    std::string title;
    Rgb colour;
    std::vector<ChartPoint> points;
    SeriesKind kind = SeriesKind::Bar;
    /// Shown in the chart and its legend (the views of "Visa" switch series on and off).
    bool active = true;
    /// Drawn against the right axis instead of the left one.
    bool rightAxis = false;
    /// Line width in pixels and whether each point carries a square marker (lines only).
    int lineWidth = 3;
    bool markers = false;
    /// Decimals of the value written on each bar; -1 writes none.
    int markDecimals = -1;
    /// Listed in the chart's legend while it is active and has points.
    bool inLegend = true;
    bool operator==(const ChartSeries&) const = default;
};

struct ChartAxis
{
    std::string title;
    double min = 0;
    double max = 10;
    /// Distance between labelled ticks, counted from `tickAnchor` (0: chosen by the view).
    double tickInterval = 0;
    double tickAnchor = 0;
    /// Decimals of the tick labels.
    int decimals = 0;
    bool visible = true;
    /// The tick labels show the distance from zero: the age pyramids count the females negative
    /// but show them as numbers of animals.
    bool magnitudes = false;
    bool operator==(const ChartAxis&) const = default;
};

/// A slice of a pie chart, its mark (label and percentage) as shown.
struct PieSlice
{
    std::string mark;
    double value = 0;
    Rgb colour;
    bool operator==(const PieSlice&) const = default;
};

/// One chart as the view draws it: title lines, foot lines, axes with fixed ranges and bar
/// series. For vertical bars a point is (position, height); for horizontal bars (the age
/// pyramids) it is (length, position), as the chart's axes read. `revision` grows with every
/// change of the series, so the view rebuilds a chart only when it changed.
struct ChartState
{
    std::vector<std::string> title;
    bool titleVisible = false;
    std::string subFoot;
    bool subFootVisible = false;
    std::string foot;
    bool footVisible = false;
    Rgb footColour = colours::White;
    int footPixelSize = 13;
    Rgb background = colours::DarkGrey;
    ChartAxis bottom;
    ChartAxis left;
    /// The right axis, for series drawn against it (hidden when `rightAxis.visible` is false).
    ChartAxis right{"", 0, 10, 0, 0, 0, false};
    bool axesVisible = true;
    /// A legend of the active series laid out in this many columns under the plot (0: the
    /// toolkit's own legend, shown for two or more bar series). With `legendCheckBoxes` each
    /// entry is a box that switches its series on and off.
    int legendColumns = 0;
    bool legendCheckBoxes = false;
    bool horizontalBars = false;
    BarLayout barLayout = BarLayout::Grouped;
    std::vector<ChartSeries> series;
    /// A pie chart's slices (a chart has bar series or a pie, not both).
    std::vector<PieSlice> pie;
    bool visible = true;
    bool enabled = true;
    std::uint64_t revision = 0;
};

using ChartStates = std::array<ChartState, ChartCount>;

/// Marks a chart as changed, so that the view draws it anew.
inline void touch(ChartState& c)
{
    ++c.revision;
}

/// Axis ranges of the winter-population and harvest age charts, set by a run's tick, and
/// whether the tick redrew the charts.
struct AgeChartState
{
    double harvestAxisMin = -5, harvestAxisMax = 5;
    double winterAxisMin = -5, winterAxisMax = 5;
    bool drawn = false; // cleared at the start of a tick, set when the tick redraws
};

/// What the year charts keep between seasons.
struct YearChartState
{
    /// The largest rounded summer density drawn since hunting started; the density view's
    /// left axis grows with it. The season driver sets it to 0 when hunting starts.
    std::int32_t MaxSummerDensity = 0;
};

/// Which series of the predator chart a held mouse button is drawing: the left button the
/// wolves, the right button the bears, both when both are held.
struct PredatorEditState
{
    bool wolves = false;
    bool bears = false;
};

/// A second estimate of one year's winter density on the population chart, beside the classic
/// estimates: its 95 % and 80 % intervals as vertical bars and the estimate as a point, at `x`.
struct DensityBand
{
    double x = 0;
    double estimate = 0;
    std::optional<std::pair<double, double>> interval80, interval95;
};

} // namespace ravik
