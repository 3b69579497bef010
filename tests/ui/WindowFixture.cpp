/*
 * Starts the main window the way the program starts, in temporary folders and at its designed
 * size, and waits until the first run has finished with no run or recovery timer pending.
 */
#include "WindowFixture.h"
#include "app/state/Workspace.h"

#include <QMenuBar>

namespace ravik::ui::test {

WindowFixture::WindowFixture()
{
    window = std::make_unique<MainWindow>(t.ws);
    ravik::FolderEnvironment env;
    env.programFolder = t.dir.folder();
    env.documentsFolder = t.dir.folder();
    env.appDataFolder = t.dir.folder();
    window->setStartup(env, "1.0.0.1");
    // The menu bar's height is added so the client area, not the whole window, is 1105 by 779.
    window->resize(1105, 779 + window->menuBar()->sizeHint().height());
    window->show();
    window->startUp();
    EXPECT_TRUE(settle());
}

WindowFixture::~WindowFixture()
{
    window.reset();
}

bool WindowFixture::settle()
{
    return waitFor([this] {
        return t.ws.model.RunFinished && !t.ws.timers.enabled(t.ws.runTimer) &&
               !t.ws.timers.enabled(t.ws.recoveryTimer);
    });
}

} // namespace ravik::ui::test
