#pragma once

#include "app/state/Workspace.h"
#include "storage/FolderSetup.h"

namespace ravik {

/// The start-up of a session once the main window is shown: the folders are set up and the
/// guidance flags read, then the model is initialised, which starts the first run.
void FirstStart(Workspace& ws, const FolderEnvironment& environment);

} // namespace ravik
