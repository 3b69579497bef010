#pragma once

#include <string>
#include <vector>

namespace ravik {

/// A row of the table "Inventeringar" as the page shows it: year, density, CV, method and
/// where the row came from ("Dataserver" or "Egen").
struct SurveyRowText
{
    std::string year, density, cv, method, source;
    bool fromServer = false;
    bool operator==(const SurveyRowText&) const = default;
};

/// What the page "Område" shows of an imported area besides its controls, grid and labels: the
/// statistics group, hidden until an area is imported, its caption, the entries of the
/// start-year list, and the table "Inventeringar", which takes entries while an area is loaded.
struct AreaPageState
{
    bool statisticsVisible = false;
    std::string statisticsCaption;
    std::vector<std::string> startYears;
    std::vector<SurveyRowText> surveys;
    bool surveysEnabled = false;
    bool operator==(const AreaPageState&) const = default;
};

} // namespace ravik
