/*
 * Runs session start-up: folders first, then the guidance flags read through them, then Initiate.
 */
#include "app/session/Startup.h"

#include "app/model/Initiate.h"
#include "storage/InfoFlags.h"

namespace ravik {

void FirstStart(Workspace& ws, const FolderEnvironment& environment)
{
    SetupFolders(ws.paths, ws.host, environment);
    ws.infoFlags = LoadInfoFlags(ws.paths);
    Initiate(ws);
}

} // namespace ravik
