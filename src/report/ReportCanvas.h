#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/state/ChartState.h"

namespace ravik {

/// Where a text stands against its x: its start, its middle or its end.
enum class TextAnchor { Start, Middle, End };

struct CanvasFont
{
    double size = 9; // points
    bool bold = false;
};

/// The drawing surface the report's charts and pages are drawn on, in points from the top left:
/// an SVG element for HTML, a PDF page for PDF. Text is UTF-8 and `y` is its baseline.
class ReportCanvas
{
public:
    virtual ~ReportCanvas() = default;
    virtual void fillRect(double x, double y, double w, double h, Rgb fill) = 0;
    virtual void strokeRect(double x, double y, double w, double h, Rgb colour, double width) = 0;
    /// An open line through `points`.
    virtual void polyline(const std::vector<std::pair<double, double>>& points, Rgb colour, double width) = 0;
    /// A text; `vertical` turns it a quarter left about (x, y), to read upwards.
    virtual void text(double x, double y, const std::string& text, const CanvasFont& font, Rgb colour,
                      TextAnchor anchor, bool vertical = false) = 0;
    virtual double textWidth(const std::string& text, const CanvasFont& font) const = 0;
    /// Draws only inside the rectangle until the matching popClip.
    virtual void pushClip(double x, double y, double w, double h) = 0;
    virtual void popClip() = 0;
};

} // namespace ravik
