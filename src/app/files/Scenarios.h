#pragma once

#include <string>

namespace ravik {

class Workspace;

// "Spara scenario" and "Ladda scenario" of the menu "Arkiv": the state between two hunting
// seasons is kept in a file, and loading it redraws everything and runs the next season.

inline constexpr const char* ScenarioLoadFailed = "Kunde inte läsa in scenario.";
inline constexpr const char* ScenarioLoadedMessage = "Ett scenario har lästs in. ";

/// Stores the control positions and writes the scenario to `path`; false (and the user told)
/// when it could not be written.
bool SaveScenarioOf(Workspace& ws, const std::string& path);

/// Loads the scenario at `path` as "Ladda scenario" does after its dialog: reads it whole (a
/// file that cannot be read changes nothing and tells "Kunde inte läsa in scenario."),
/// remembers its folder, redraws the charts, goals and indicators, takes up the seasons at the
/// scenario's own season (its targets grid and the year charts agree on it), sets
/// `ScenarioLoaded`, runs the next season and tells that the scenario was read. False when it
/// could not be read.
bool LoadScenario(Workspace& ws, const std::string& path);

/// The menu items: each shows its dialog in the remembered scenario folder.
void SparaScenarioClick(Workspace& ws);
void LaddaScenarioClick(Workspace& ws);

} // namespace ravik
