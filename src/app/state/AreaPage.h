#pragma once

#include <string>
#include <vector>

namespace ravik {

/// What the page "Område" shows of an imported area besides its controls, grid and labels: the
/// statistics group, hidden until an area is imported, its caption, and the entries of the
/// start-year list.
struct AreaPageState
{
    bool statisticsVisible = false;
    std::string statisticsCaption;
    std::vector<std::string> startYears;
    bool operator==(const AreaPageState&) const = default;
};

} // namespace ravik
