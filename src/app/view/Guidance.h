#pragma once

#include <string>

#include "app/state/MainWindowState.h"

namespace ravik {

class Workspace;

// The guidance of the window: the numbered messages with their "Visa inte igen" flags, the
// moments they are shown, the "?" buttons and the help and about windows.

/// The text of guidance message `number` (1, 6 and 8 to 13); empty for a number whose text
/// another part of the program composes.
const std::string& GuidanceText(int number);

/// Shows guidance message `number` in the message window, with "Visa inte igen", while its
/// flag is 1. Returns whether it was shown.
bool ShowGuidance(Workspace& ws, int number);

/// The welcome message, one second after start-up.
void WelcomeTimerFired(Workspace& ws);

/// A page of the model page control was switched from `from` to `to`: leaving "Reproduktion"
/// or "Annan dödlighet" after a parameter change tells that the population must be estimated
/// again (once per change), and the page now shown introduces itself, unless the message
/// window is already showing.
void ModelPageChanged(Workspace& ws, ModelPage from, ModelPage to);

/// Shows a help window (or brings it to the front) and closes it.
void ShowHelpWindow(Workspace& ws, HelpWindowId id);
void CloseHelpWindow(Workspace& ws, HelpWindowId id);
/// Shows the about window with the folders in use now, and closes it.
void ShowAboutWindow(Workspace& ws);
void CloseAboutWindow(Workspace& ws);

/// The "?" of the page "Område": while an area is loaded, how to adjust the estimate.
void AreaHelpClick(Workspace& ws);

/// Wires the guidance into the window: the welcome timer, the page messages, the "?" buttons,
/// "Hjälp" (F1) and "Om Ravik".
void InstallGuidance(Workspace& ws);

/// The name of the welcome message's one-second timer.
inline constexpr const char* WelcomeTimerName = "welcome message";

/// The text of the "?" of the page "Område".
extern const std::string AreaHelpText;

/// The "i" beside the rates of other mortality on the page "Annan dödlighet" (the "?" beside
/// them opens the window "Hälsa och dödlighet").
inline constexpr const char* MortalityHelpText =
    "Här ställer man värdet för övrig dödlighet. Då älgstammen närmar sig bärkraftsnivån kommer dödligheten "
    "öka oavsett vad man ställt in här. Detta för att inte få orimligt låg dödlighet vid en hög älgtäthet. ";

/// The text of the "?" of the page "Rovdjur".
inline constexpr const char* PredatorHelpText =
    "Älgpredation av varg sker året runt. Sommartid sker 90 procent av predationen på kalv. Resten på vuxna. "
    "Vintertid är kalvpredationen 70 procent, resten är vuxna. Det finns än så länge ingen annan ålders eller "
    "könsdifferentiering.\r\n\r\nEndast vuxna björnar fäller älg och då endast älgkalvar under sommaren. Hela "
    "björnstammen ska anges i grafen. Ravik räknar sedan att hälften av björnstammen består av vuxna individer. ";

} // namespace ravik
