/*
 * Fixes the random seed when the workspace is built, and runs a first start with all three folders
 * in the temporary folder.
 */
#include "support/TestWorkspace.h"

#include "app/session/FormShow.h"
#include "app/state/Workspace.h"

#include <gtest/gtest.h>

namespace ravik::test {

TestWorkspace::TestWorkspace()
{
    ws.fixedSeed = true;
}

void TestWorkspace::firstStart()
{
    FolderEnvironment env;
    env.programFolder = dir.folder();
    env.documentsFolder = dir.folder();
    env.appDataFolder = dir.folder();
    FirstStart(ws, env);
    EXPECT_TRUE(ws.runUntilSettled());
}

} // namespace ravik::test
