/*
 * Switches the page "Område" between its states with and without a loaded area. ShowNoArea builds
 * on EnableAreaControls and also hides the statistics group, resets its caption and empties the
 * survey table.
 */
#include "app/view/AreaControls.h"

#include "app/state/Workspace.h"
#include "app/view/SurveyView.h"

namespace ravik {

void EnableAreaControls(Workspace& ws, bool enabled)
{
    MainWindowState& v = ws.view;
    for (WidgetId id : {WidgetId::LJusteraReproduktion, WidgetId::LJusteraSommarstam, WidgetId::btn_nykalib,
                        WidgetId::Spin_density, WidgetId::Spin_algbonitet, WidgetId::btn_helpOmrade})
        v.widget(id).enabled = enabled;
    for (LabelId id : {LabelId::Lwinterdensity, LabelId::LAlgbonitet})
        v.labelState(id).enabled = enabled;
    // The start-year list is a control rather than a widget, so it is enabled separately.
    v.control(ControlId::Combo_Startyear).enabled = enabled;
    v.areaPage.surveysEnabled = enabled;
}

void ShowNoArea(Workspace& ws)
{
    // Nothing on the page "Område" works before an area is imported.
    EnableAreaControls(ws, false);
    ws.view.areaPage.statisticsVisible = false;
    // Restores the caption shown before an area, since showing an area may have replaced it.
    ws.view.areaPage.statisticsCaption = StatisticsCaptionBefore;
    ClearSurveyTable(ws);
}

} // namespace ravik
