#pragma once

#include <string>

#include "storage/FolderSetup.h"

namespace ravik {

class Workspace;

/// The window caption for the program's four-part version `version` ("1.0.0.1").
std::string WindowCaption(const std::string& version);

/// The creation of the main window: no change handler reacts until start-up has initialised
/// the model; the grids have no selection; the fixed texts of the window's tables are set.
void FormCreate(Workspace& ws);

/// The start-up once the main window is shown: folders and guidance flags, the caption with
/// the program's version, the area menu, the model's initialisation and its first run, then
/// the welcome message one second later. Afterwards the program-wide error message asks
/// before it closes the program.
void FormShow(Workspace& ws, const FolderEnvironment& environment, const std::string& version);

/// The start-up of a session without a window (ravik-cli, tests, benchmarks): the folders are
/// set up and the guidance flags read, then the model is initialised, which starts the first run.
void FirstStart(Workspace& ws, const FolderEnvironment& environment);

} // namespace ravik
