/*
 * Routes the main window's menu picks, button and spin presses, area choices and keys to their
 * actions. An action is either a built-in handler or a std::function hook plugged into
 * ws.view.hooks. Each entry point first checks availability: the item's or widget's enabled flag,
 * extra conditions such as a busy estimation, and whether any action exists. Actions are copied
 * before they run, because running one may replace the hooks. ApplicationException stops both
 * timers and then swallows a grid index failure, closes the program before activation, or asks the
 * user whether to reset or close.
 */
#include "app/session/WindowHandlers.h"

#include "app/estimation/Estimation.h"
#include "app/estimation/LikelihoodHandlers.h"
#include "app/model/BarEditors.h"
#include "app/model/Initiate.h"
#include "app/state/Workspace.h"
#include "app/view/Guidance.h"
#include "app/view/InfoWindow.h"
#include "hunt/GoalsTable.h"

#include <algorithm>

namespace ravik {

namespace {

const char* const ErrorMessagePrefix = "Något blev fel! Kontakta mig gärna så jag kan förbättra programmet. ";


// While the estimation, the base estimation or the start-year sweep works on the area the resets
// ("Återställ" of the page "Jaga" and "Återställ Ravik") are not offered: they would pull the
// state from under it. A sweep that stopped with nothing left running offers them again.
bool estimationWorking(const Workspace& ws)
{
    return ws.calibrationRunning() || ws.baseEstimationRunning() || (ws.area.TrimmingMode && EstimationChainBusy(ws));
}

bool isSubmenu(const Workspace& ws, MenuId id)
{
    return ws.view.menuItem(id).submenu;
}

bool hasMenuAction(const Workspace& ws, MenuId id)
{
    // These four items always have an action. Help has one only through showHelp; otherwise it
    // falls through to the plugged-in table like any other item.
    switch (id) {
    case MenuId::mnu_avancerat:
    case MenuId::mnu_stortext:
    case MenuId::mnu_aterstall:
    case MenuId::mnu_avsluta:
        return true;
    case MenuId::mnu_hjalp:
        if (ws.view.hooks.showHelp)
            return true;
        break;
    default:
        break;
    }
    // menuActions is indexed by the MenuId value, so it needs an entry for every id.
    return static_cast<bool>(ws.view.hooks.menuActions[static_cast<std::size_t>(id)]);
}

// The action of a menu item: its own, or the one a subsystem plugged in.
std::function<void()> menuAction(Workspace& ws, MenuId id)
{
    switch (id) {
    case MenuId::mnu_avancerat:
        return [&ws] { mnu_avanceratClick(ws); };
    case MenuId::mnu_stortext:
        return [&ws] { mnu_stortextClick(ws); };
    case MenuId::mnu_aterstall:
        return [&ws] { ResetClick(ws); };
    case MenuId::mnu_avsluta:
        return [&ws] { ws.host.closeProgram(); };
    case MenuId::mnu_hjalp:
        if (ws.view.hooks.showHelp)
            return ws.view.hooks.showHelp;
        break;
    default:
        break;
    }
    return ws.view.hooks.menuActions[static_cast<std::size_t>(id)];
}

bool hasButtonAction(const Workspace& ws, WidgetId id)
{
    const WindowHooks& hooks = ws.view.hooks;
    // A plugged-in entry wins over the built-in actions, in both hasButtonAction and buttonAction.
    if (hooks.buttonActions[static_cast<std::size_t>(id)])
        return true;
    switch (id) {
    case WidgetId::SpeedButton1:
        return static_cast<bool>(hooks.nextSeason);
    case WidgetId::SpeedButton2:
        return static_cast<bool>(hooks.previousSeason);
    case WidgetId::btn_rensa:
        return static_cast<bool>(hooks.huntReset);
    case WidgetId::btn_helpDodlighet:
        return true;
    case WidgetId::SpinButton1:
    case WidgetId::SpinButton2:
    case WidgetId::SpinButton3:
    case WidgetId::Spin_density:
    case WidgetId::Spin_algbonitet:
        // The five spin widgets count as available through the one shared spinButtons hook, and
        // buttonAction gives them no action of their own.
        return static_cast<bool>(hooks.spinButtons);
    default:
        return false;
    }
}

std::function<void()> buttonAction(Workspace& ws, WidgetId id)
{
    const WindowHooks& hooks = ws.view.hooks;
    if (const auto& own = hooks.buttonActions[static_cast<std::size_t>(id)])
        return own;
    switch (id) {
    case WidgetId::SpeedButton1:
        return hooks.nextSeason;
    case WidgetId::SpeedButton2:
        return hooks.previousSeason;
    case WidgetId::btn_rensa:
        return hooks.huntReset;
    case WidgetId::btn_helpDodlighet:
        return [&ws] { Visainfo(ws, MortalityHelpText, "OK", 0); };
    default:
        return {};
    }
}

} // namespace

bool MenuItemAvailable(const Workspace& ws, MenuId id)
{
    if (!ws.view.menuItem(id).enabled)
        return false;
    // The two continue-from items also need EstimateChoiceAvailable.
    if ((id == MenuId::mnu_fortsattklassisk || id == MenuId::mnu_fortsattsannolikhet) && !EstimateChoiceAvailable(ws))
        return false;
    if (id == MenuId::mnu_aterstall && estimationWorking(ws))
        return false;
    // A submenu counts as available even without an action, so that it can open.
    return isSubmenu(ws, id) || hasMenuAction(ws, id);
}

bool MenuItemChecked(const Workspace& ws, MenuId id)
{
    switch (id) {
    case MenuId::mnu_avancerat:
        // These items reflect state kept outside the menu; every other item uses its own checked
        // flag.
        return ws.AdvancedMode;
    case MenuId::mnu_stortext:
        return ws.view.LargeText;
    case MenuId::mnu_sannolikhet:
        return ws.likelihood.enabled;
    case MenuId::mnu_fortsattklassisk:
        return ws.likelihood.continueFrom == EstimateSource::Classic;
    case MenuId::mnu_fortsattsannolikhet:
        return ws.likelihood.continueFrom == EstimateSource::Likelihood;
    default:
        return ws.view.menuItem(id).checked;
    }
}

void MenuClick(Workspace& ws, MenuId id)
{
    // Submenus only open and run nothing.
    if (!MenuItemAvailable(ws, id) || isSubmenu(ws, id))
        return;
    ws.view.checkRadioItem(id);
    // Copy: the action may replace the hooks.
    const std::function<void()> action = menuAction(ws, id);
    action();
}

bool ButtonAvailable(const Workspace& ws, WidgetId id)
{
    if (!ws.view.widget(id).enabled)
        return false;
    if (id == WidgetId::btn_rensa && estimationWorking(ws))
        return false;
    return hasButtonAction(ws, id);
}

void ButtonClick(Workspace& ws, WidgetId id)
{
    if (!ButtonAvailable(ws, id))
        return;
    // Spin buttons act through their halves (SpinButtonClick).
    const std::function<void()> action = buttonAction(ws, id);
    // Spin buttons arrive here with an empty action, so a plain click does nothing.
    if (action)
        action();
}

void SpinButtonClick(Workspace& ws, WidgetId id, int direction)
{
    if (!ButtonAvailable(ws, id))
        return;
    // The hook is copied before the call, as with menu actions.
    const auto hook = ws.view.hooks.spinButtons;
    hook(id, direction);
}

void AreaMenuClick(Workspace& ws, int county, int entry)
{
    // The area menu must be available and an areaChosen hook must be present.
    if (!MenuItemAvailable(ws, MenuId::mnu_omrade) || !ws.view.hooks.areaChosen)
        return;
    const auto hook = ws.view.hooks.areaChosen;
    hook(county, entry);
}

bool FormKeyDown(Workspace& ws, Key key, bool ctrl)
{
    MainWindowState& v = ws.view;
    // press copies the hook before calling it and reports whether a hook existed.
    auto press = [](const std::function<void()>& hook) {
        if (!hook)
            return false;
        const auto h = hook;
        h();
        return true;
    };
    switch (key) {
    case Key::Right:
    case Key::F5:
        // The arrows and F5 act only while their season button is available; otherwise the key is
        // reported as unhandled.
        return press(ButtonAvailable(ws, WidgetId::SpeedButton1) ? v.hooks.nextSeason : std::function<void()>{});
    case Key::Left:
        return press(ButtonAvailable(ws, WidgetId::SpeedButton2) ? v.hooks.previousSeason
                                                                  : std::function<void()>{});
    case Key::F1:
        // F1, F2, F8, F9 and F11 count as handled even when no hook runs.
        press(v.hooks.showHelp);
        return true;
    case Key::F2:
        MenuClick(ws, MenuId::mnu_stortext);
        return true;
    case Key::F8:
        MenuClick(ws, MenuId::mnu_avancerat);
        return true;
    case Key::F9:
        // F9 flips the fit display and then redraws through popGraph.
        v.ShowFitOnChart = !v.ShowFitOnChart;
        press(v.hooks.popGraph);
        return true;
    case Key::F11:
        // F11 flips the visibility of chk_simbonitet and chk_trimming.
        for (ControlId id : {ControlId::chk_simbonitet, ControlId::chk_trimming})
            v.control(id).visible = !v.control(id).visible;
        return true;
    case Key::R:
        // A plain R is left unhandled; only Ctrl+R calls uploadCalibration.
        if (!ctrl)
            return false;
        press(v.hooks.uploadCalibration);
        return true;
    case Key::Other:
        break;
    }
    return false;
}

void ApplicationException(Workspace& ws, const std::string& message)
{
    // Both timers stop first, so no run goes on while the message waits.
    ws.timers.setEnabled(ws.runTimer, false);
    ws.timers.setEnabled(ws.recoveryTimer, false);
    // A GridIndexFailure is swallowed once the timers have stopped.
    if (message == GridIndexFailure)
        return;
    // Before FormShow sets Activated, there is no question: the program closes.
    if (!ws.view.Activated) {
        ws.host.closeProgram();
        return;
    }
    const Answer a = ws.host.ask(ErrorMessagePrefix + message, "Ravik", {Answer::Abort, Answer::Ignore});
    // Ignore resets Ravik; Abort or any other answer closes the program.
    if (a == Answer::Ignore)
        ResetClick(ws);
    else
        ws.host.closeProgram();
}


} // namespace ravik
