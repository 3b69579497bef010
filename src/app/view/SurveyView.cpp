/*
 * Fills the area page's survey table with one text row per survey of the loaded area, then redraws
 * the population chart's survey markers from the same state. Clearing empties the own and server
 * surveys, the area keys and the rows.
 */
#include "app/view/SurveyView.h"

#include "app/state/Workspace.h"
#include "app/view/YearCharts.h"
#include "core/NumberFormat.h"

namespace ravik {

void ShowSurveyTable(Workspace& ws)
{
    const char sep = ws.view.decimalSeparator;
    std::vector<SurveyRowText>& rows = ws.view.areaPage.surveys;
    // Rebuilt from scratch on each call, so repeated calls never duplicate rows.
    rows.clear();
    for (const SurveyRow& r : SurveyRows(ws.surveys)) {
        const PopulationSurvey& s = r.survey;
        // The CV in whole per cent while that says it, else with one decimal (a CV of 4,5 %).
        const double percent = 100 * s.cv;
        rows.push_back({std::to_string(s.year), F6(s.density, 1, sep),
                        F6(percent, percent < 10 ? 1 : 0, sep) + " %", SurveyMethodName(s.method),
                        r.fromServer ? "Dataserver" : "Egen", r.fromServer});
    }
    DrawSurveyMarkers(ws);
}

void ClearSurveyTable(Workspace& ws)
{
    SurveyTableState& t = ws.surveys;
    // Taken before clearing, so the markers are redrawn only when surveys were loaded.
    const bool shown = !t.own.empty() || !t.server.empty();
    t.own.clear();
    t.server.clear();
    t.countyCode = 0;
    t.areaNumber = 0;
    ws.view.areaPage.surveys.clear();
    if (shown)
        DrawSurveyMarkers(ws);
}

} // namespace ravik
