#include "app/view/WindowModes.h"

#include "app/state/Workspace.h"
#include "hunt/GoalsTable.h"

#include <algorithm>

namespace ravik {

namespace {

const char* const DisabledHint = "Kontrollerna är inaktiverade då jakt pågår. Återställ jakten för att aktivera.";
const char* const DisabledHintReproduction =
    "Vissa kontroller är inaktiverade då jakt pågår. Återställ jakten för att aktivera.";

// The smallest left diagram panel: the two age charts stay readable side by side.
constexpr int MinimumLeftPanelWidth = 533;
// The share of a page of the second page control that the goals table takes (the rules table
// lies below it); it sets the row height from which the font height follows.
constexpr double GoalsGridShare = 0.55;
constexpr int MinimumFontHeight = 9;
// The text height of "Stor text", in the window and in the windows it opens.
constexpr int LargeTextHeight = 15;

} // namespace

void mnu_avanceratClick(Workspace& ws)
{
    ws.AdvancedMode = !ws.AdvancedMode;
    const bool a = ws.AdvancedMode;
    if (!a) {
        ws.controls.set(ControlId::chk_save, 0);
        ws.controls.set(ControlId::chk_biodata, 0);
        ws.controls.set(ControlId::chk_kvotering, 1);
    }
    MainWindowState& v = ws.view;
    ApplyAdvancedVisibility(v, a);
    // A page control never shows a page whose tab is hidden.
    if (!v.page(v.activeModelPage).tabVisible)
        SelectModelPage(ws, ModelPage::Jaga);
    if (!v.page(v.activeSecondPage).tabVisible)
        SelectSecondPage(ws, SecondPage::Omrade);
}

namespace {

// The window's text height: the one its size gives, and with "Stor text" two pixels above
// that, never under the large text's own 15 (a maximised window's text already exceeds 15).
int windowFontHeight(const MainWindowState& v)
{
    return v.LargeText ? std::max(LargeTextHeight, v.layout.sizeFont + 2) : v.layout.sizeFont;
}

} // namespace

void mnu_stortextClick(Workspace& ws)
{
    MainWindowState& v = ws.view;
    v.LargeText = !v.LargeText;
    if (v.LargeText)
        v.fonts = WindowFonts{15, 17, 16, 17, 14, LargeTextHeight};
    else
        v.fonts = WindowFonts{13, 13, 13, 13, 13, 0};
    v.fonts.window = windowFontHeight(v);
}

void CheckMenuView(Workspace& ws, MenuId id)
{
    MainWindowState& v = ws.view;
    const MenuItemState& item = v.menuItem(id);
    // Copy: the action may replace the hooks.
    const std::function<void()> action = v.hooks.menuActions[static_cast<std::size_t>(id)];
    if (item.checked || !item.enabled || item.submenu || !action)
        return;
    v.checkRadioItem(id);
    action();
}

void SelectModelPage(Workspace& ws, ModelPage page)
{
    MainWindowState& v = ws.view;
    if (!v.page(page).tabVisible || v.activeModelPage == page)
        return;
    const ModelPage old = v.activeModelPage;
    v.activeModelPage = page;
    if (v.hooks.modelPageChanged) {
        const auto hook = v.hooks.modelPageChanged;
        hook(old, page);
    }
}

void SelectSecondPage(Workspace& ws, SecondPage page)
{
    MainWindowState& v = ws.view;
    if (!v.page(page).tabVisible)
        return;
    v.activeSecondPage = page;
}

void FormResize(Workspace& ws, int width, int height, int tabBarHeight)
{
    MainWindowState& v = ws.view;
    WindowLayout& l = v.layout;
    l.clientWidth = width;
    l.clientHeight = height;
    l.leftPanelWidth = std::max(width / 2, MinimumLeftPanelWidth);
    l.ageChartWidth = l.leftPanelWidth / 2;
    l.lowerHeight = height / 2;
    l.secondPagesWidth = width / 2;
    l.pageHeight = std::max(0, l.lowerHeight - tabBarHeight);
    l.goalsGridHeight = static_cast<int>(l.pageHeight * GoalsGridShare);

    // The text grows and shrinks with the window.
    const int firstRow = spreadEvenly(l.goalsGridHeight, GoalsGridRows).front();
    l.sizeFont = std::max(MinimumFontHeight, firstRow / 2 + 1);
    v.fonts.window = windowFontHeight(v);
    v.chart(ChartId::Chart1).footPixelSize = v.fonts.window;
}

void ShowDisabledPageHints(Workspace& ws, bool show)
{
    MainWindowState& v = ws.view;
    for (ModelPage p : {ModelPage::Markanvandning, ModelPage::Slaktvikt, ModelPage::AnnanDodlighet})
        v.page(p).hint = show ? DisabledHint : "";
    v.page(ModelPage::Reproduktion).hint = show ? DisabledHintReproduction : "";
    for (SecondPage p : {SecondPage::TeoriOchStrategi, SecondPage::Omrade})
        v.page(p).hint = show ? DisabledHint : "";
}

void InitiateWindow(Workspace& ws)
{
    MainWindowState& v = ws.view;
    v.label(LabelId::LOmrade) = "Område: Inget område är valt";
    for (WidgetId id : {WidgetId::LCaptionSexratio, WidgetId::LCaptionSlaktviktko, WidgetId::LCaptionSlaktvikttjur})
        v.widget(id).visible = false;
}

} // namespace ravik
