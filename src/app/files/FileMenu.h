#pragma once

#include <string>

namespace ravik {

class Workspace;

// The file items of the menu "Arkiv": the area files, the scenarios and the population export.

/// Writes the population export to `path`; when it cannot be written the user is told and the
/// session goes on. Returns false then.
bool ExportPopulation(Workspace& ws, const std::string& path);

/// "Spara demografisk data": a save dialog in the output folder that does not ask before
/// overwriting, then the export.
void SparaDemografiClick(Workspace& ws);

/// Connects "Öppna område", "Spara område", "Spara demografisk data", "Ladda scenario" and
/// "Spara scenario" to their handlers. Called once by the Workspace.
void WireFileMenu(Workspace& ws);

} // namespace ravik
