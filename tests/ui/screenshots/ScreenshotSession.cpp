/*
 * Holds the start that the screenshot programs share. The offscreen platform is chosen through the
 * argc reference before the application is built, then the dark theme and the picture folder are
 * set up. ScreenshotWindow::show gives the window the program's start-up and designed size. save
 * lets events run before it grabs, so that timers and repaints have taken effect.
 */
#include "ScreenshotSession.h"

#include "storage/FolderSetup.h"
#include "ui/DarkTheme.h"
#include "ui/SwedishTranslations.h"

#include <QDir>
#include <QMenuBar>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace ravik::ui::test {

namespace {

// The platform must be chosen before the application is made.
int& offscreenUnlessSet(int& argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Returning argc lets this run inside the member initializer list, before app is constructed.
    return argc;
}

} // namespace

ScreenshotApplication::ScreenshotApplication(int& argc, char** argv) : app(offscreenUnlessSet(argc), argv)
{
    app.setApplicationName(QStringLiteral("Ravik"));
    applyDarkTheme(app);
    // With no folder argument, the pictures go to "screenshots" under the current directory.
    m_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(m_folder);
}

void ScreenshotApplication::translateDialogs()
{
    InstallSwedishTranslations(app);
}

bool ScreenshotApplication::save(QWidget& w, const QString& name, int settleMs) const
{
    pump(settleMs);
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
    const bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "skrev" : "kunde inte skriva", qPrintable(path));
    return ok;
}

void ScreenshotWindow::show(const std::string& folder)
{
    ravik::FolderEnvironment env;
    env.programFolder = folder;
    env.documentsFolder = folder;
    env.appDataFolder = folder;
    window.setStartup(env, "1.0.0.1");
    // The menu height is read before the resize so that the window's height is the client area
    // plus the menu bar.
    menuHeight = window.menuBar()->sizeHint().height();
    window.resize(1105, 779 + menuHeight);
    window.show();
}

} // namespace ravik::ui::test
