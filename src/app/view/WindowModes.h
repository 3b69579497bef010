#pragma once

#include "app/state/MainWindowState.h"

namespace ravik {

class Workspace;

// The modes and proportions of the main window: the advanced mode and large text, the pages the
// page controls show, the layout after a resize and the hints on pages a hunt disables.

/// "Avancerat läge" (also F8): toggles the mode; leaving it unchecks "Spara statistik" and
/// "Spara biodata" and checks "Kvotering". Then shows or hides what the mode governs and, when
/// a page whose tab is now hidden was shown, switches to the first page of its control.
void mnu_avanceratClick(Workspace& ws);

/// "Stor text" (also F2): toggles the check and sets the font heights of the window and the
/// year charts (15, 17, 16, 14 pixels when checked, 13 when not) and of the window "Prognos med
/// osäkerhet" (15 pixels when checked, the toolkit's own when not).
void mnu_stortextClick(Workspace& ws);

/// Checks a view of the menu "Visa" as a click on it does, when it is not checked yet: the item
/// checks itself, unchecks its group and applies its view. An item that is disabled or has no
/// view installed stays as it is.
void CheckMenuView(Workspace& ws, MenuId id);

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

/// Shows (or takes away) the hint on the pages whose controls a hunt disables.
void ShowDisabledPageHints(Workspace& ws, bool show);

/// The texts the model initialisation gives the window: the tab captions and the area label.
void InitiateWindow(Workspace& ws);

} // namespace ravik
