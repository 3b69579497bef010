#pragma once

namespace ravik {

class Workspace;

/// The caption of the statistics group of the page "Område" until an area is shown.
inline constexpr const char* StatisticsCaptionBefore = "Statistik för området (medelvärde för de senaste tre åren)";

/// Enables or disables what the page "Område" offers for a loaded area: the adjusters and their
/// labels, "Skatta älgstam", the page's help button, the start-year list and the entries of the
/// table "Inventeringar".
void EnableAreaControls(Workspace& ws, bool enabled);

/// The page "Område" without an area: the statistics group hidden, the controls that need an
/// area disabled, the table "Inventeringar" empty (the model initialisation calls it).
void ShowNoArea(Workspace& ws);

} // namespace ravik
