#pragma once

#include <string>

#include "app/view/WindowModes.h"

namespace ravik {

class Workspace;

/// The message of the one failure the program-wide error message passes over.
inline constexpr const char* GridIndexFailure = "Grid index out of range";

/// The keys the main window reacts to before the focused control sees them.
enum class Key { Right, Left, F1, F2, F5, F8, F9, F11, R, Other };

/// A click on a menu item. Checkable radio items check themselves and uncheck their group.
/// Items of subsystems that are not there do nothing.
void MenuClick(Workspace& ws, MenuId id);
/// Whether a menu item can be chosen: it is enabled and it has an action ("Återställ Ravik" not
/// while the estimation, the base estimation or the start-year sweep runs).
bool MenuItemAvailable(const Workspace& ws, MenuId id);
/// The check mark of a menu item.
bool MenuItemChecked(const Workspace& ws, MenuId id);

/// A click on a button of the window. Buttons of subsystems that are not there do nothing.
void ButtonClick(Workspace& ws, WidgetId id);
/// Whether a button can be pressed: it is enabled and it has an action ("Återställ" of the page
/// "Jaga" not while the estimation, the base estimation or the start-year sweep runs).
bool ButtonAvailable(const Workspace& ws, WidgetId id);

/// A click on the up (+1) or down (−1) half of a spin button.
void SpinButtonClick(Workspace& ws, WidgetId id, int direction);
/// An area entry of the menu "Område" was chosen.
void AreaMenuClick(Workspace& ws, int county, int entry);

/// A key pressed while the main window is active. Returns true when the window used the key,
/// in which case the focused control does not get it.
bool FormKeyDown(Workspace& ws, Key key, bool ctrl);

/// The program-wide error message for a failure no handler caught: stops the model-run and
/// recovery timers, then (unless the message is "Grid index out of range") asks whether to go
/// on; "Ignorera" resets the program as "Återställ Ravik" does, "Avbryt" closes it. Before a
/// successful start-up it closes the program without asking.
void ApplicationException(Workspace& ws, const std::string& message);

} // namespace ravik
