#pragma once

#include <string>

#include "app/state/Workspace.h"

namespace ravik {

/// The message of the one failure the program-wide error message passes over.
inline constexpr const char* GridIndexFailure = "Grid index out of range";

/// The keys the main window reacts to before the focused control sees them.
enum class Key { Right, Left, F1, F2, F5, F8, F9, F11, R, Other };

/// "Avancerat läge" (also F8): toggles the mode; leaving it unchecks "Spara statistik" and
/// "Spara biodata" and checks "Kvotering". Then shows or hides what the mode governs and, when
/// a page whose tab is now hidden was shown, switches to the first page of its control.
void mnu_avanceratClick(Workspace& ws);

/// "Stor text" (also F2): toggles the check and sets the font heights of the window and the
/// year charts (15, 17, 16, 14 pixels when checked, 13 when not).
void mnu_stortextClick(Workspace& ws);

/// A click on a menu item. Checkable radio items check themselves and uncheck their group.
/// Items of subsystems that are not there do nothing.
void MenuClick(Workspace& ws, MenuId id);
/// Whether a menu item can be chosen: it is enabled and it has an action.
bool MenuItemAvailable(const Workspace& ws, MenuId id);
/// The check mark of a menu item.
bool MenuItemChecked(const Workspace& ws, MenuId id);

/// A click on a button of the window. Buttons of subsystems that are not there do nothing.
void ButtonClick(Workspace& ws, WidgetId id);
/// Whether a button can be pressed: it is enabled and it has an action.
bool ButtonAvailable(const Workspace& ws, WidgetId id);

/// A click on the up (+1) or down (−1) half of a spin button.
void SpinButtonClick(Workspace& ws, WidgetId id, int direction);
/// An area entry of the menu "Område" was chosen.
void AreaMenuClick(Workspace& ws, int county, int entry);

/// The person chose a page of a page control. A page whose tab is hidden cannot be chosen.
void SelectModelPage(Workspace& ws, ModelPage page);
void SelectSecondPage(Workspace& ws, SecondPage page);

/// The window was resized to a client area of `width` × `height` pixels, whose page controls
/// have tabs `tabBarHeight` pixels high: recomputes the proportions (the left diagram panel
/// half the width but at least 533 pixels, the age charts half of it each, the page controls
/// half the height, the second page control half the width, the goals table a fixed share of
/// its page) and the font height, which becomes half the height of the goals table's first
/// row plus one (never under 9 pixels); the foot of the winter chart takes the same height.
void FormResize(Workspace& ws, int width, int height, int tabBarHeight);
/// The smallest client area the window can be given.
inline constexpr int MinimumClientWidth = 1000;
inline constexpr int MinimumClientHeight = 680;

/// A key pressed while the main window is active. Returns true when the window used the key,
/// in which case the focused control does not get it.
bool FormKeyDown(Workspace& ws, Key key, bool ctrl);

/// The program-wide error message for a failure no handler caught: stops the model-run and
/// recovery timers, then (unless the message is "Grid index out of range") asks whether to go
/// on; "Ignorera" resets the program as "Återställ Ravik" does, "Avbryt" closes it. Before a
/// successful start-up it closes the program without asking.
void ApplicationException(Workspace& ws, const std::string& message);

/// Shows (or takes away) the hint on the pages whose controls a hunt disables.
void ShowDisabledPageHints(Workspace& ws, bool show);

/// The texts the model initialisation gives the window: the tab captions and the area label.
void InitiateWindow(Workspace& ws);

} // namespace ravik
