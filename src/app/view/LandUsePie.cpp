/*
 * Rebuilds the land-use pie from the model's four area shares. Each slice is labelled with its
 * percentage of their sum, and the chart is then marked changed with `touch`.
 */
#include "app/view/LandUsePie.h"

#include "app/state/Workspace.h"
#include "core/NumberFormat.h"

#include <algorithm>
#include <string>

namespace ravik {

void PieGraph(Workspace& ws)
{
    const ModelState& m = ws.model;
    const struct
    {
        const char* label;
        double value;
        Rgb colour;
    } parts[] = {
        {"Tätort", static_cast<double>(m.UrbanShare), colours::Grey},
        {"Övrig öppen", static_cast<double>(m.OpenLandShare), colours::Yellow},
        {"Ungskog", m.YoungForestShare, colours::YellowGreen},
        {"Skogsmark", static_cast<double>(m.ForestLandShare), colours::DarkGreen},
    };
    double total = 0;
    for (const auto& p : parts)
        total += std::max(0.0, p.value);
    ChartState& c = ws.view.chart(ChartId::Chart3);
    c.pie.clear();
    for (const auto& p : parts) {
        const double percent = total > 0 ? 100 * std::max(0.0, p.value) / total : 0;
        c.pie.push_back({std::string(p.label) + " " + F4(percent, 0, ws.view.decimalSeparator) + " %", p.value, p.colour});
    }
    touch(c);
}

} // namespace ravik
