#pragma once

#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "support/TempDir.h"

namespace ravik::test {

/// A Workspace with a scripted host, a fixed clock (1 March 2026) and a fixed random seed,
/// whose working and output folders are a fresh temporary folder.
struct TestWorkspace
{
    TestWorkspace();

    TempDir dir;
    ScriptedHost host;
    FixedClock clock{Date{2026, 3, 1}};
    Workspace ws{host, clock, 42};

    /// The first start of the program: folder setup and Initiate, then the first run settles.
    void firstStart();
};

} // namespace ravik::test
