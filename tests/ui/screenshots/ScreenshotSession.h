#pragma once

// The start every screenshot program shares: the application on the offscreen platform in the
// dark theme, the folder the pictures go to, a temporary working folder, and the main window
// over a workspace started in that folder at its designed size.

#include "EventLoop.h"

#include "app/state/Workspace.h"
#include "core/Clock.h"
#include "core/Host.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"
#include "ui/RavikApplication.h"

#include <QString>

class QWidget;

namespace ravik::ui::test {

/// The application of a screenshot program, on the offscreen platform unless QT_QPA_PLATFORM
/// names another, with the pictures' folder (the first argument, or "screenshots") made and an
/// empty temporary folder for the program's files.
class ScreenshotApplication
{
public:
    ScreenshotApplication(int& argc, char** argv);

    /// Gives the toolkit's own dialogs the Swedish texts the program has.
    void translateDialogs();
    const QString& folder() const { return m_folder; }
    /// Writes a picture of `w` to the folder as `name`.png once `settleMs` of events have passed,
    /// and prints where it went; whether it was written.
    bool save(QWidget& w, const QString& name, int settleMs = 50) const;

    RavikApplication app;
    ravik::test::TempDir work;

private:
    QString m_folder;
};

/// The main window over a workspace with a recording host (no message may block a program that
/// runs unattended), the system clock and seed 42.
struct ScreenshotWindow
{
    ScreenshotWindow() = default;

    /// Gives the window the program's start-up in `folder`, its designed size and shows it.
    void show(const std::string& folder);

    ravik::ScriptedHost host;
    ravik::SystemClock clock;
    ravik::Workspace ws{host, clock, 42};
    MainWindow window{ws};
    /// The menu bar's height when the window was shown: the window is that much taller than its
    /// client area.
    int menuHeight = 0;
};

} // namespace ravik::ui::test
