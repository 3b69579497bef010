#pragma once

#include <QByteArray>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

class QMainWindow;
class QSettings;
class QWidget;

namespace ravik {
struct Workspace;
}

namespace ravik::ui {

/// What the window keeps from one session to the next, in the user's configuration folder:
/// the modes a person chose in the menus, the window's size and position and the folders the
/// file dialogs last opened in.
struct KeptSettings
{
    bool largeText = false;  // "Stor text"
    bool advanced = false;   // "Avancerat läge"
    bool likelihood = true; // the likelihood estimate in "Funktioner" (ticked until unticked)
    QByteArray geometry;     // the main window's, as the toolkit saves it
    std::string areaFolder;     // where "Öppna/Spara område" open
    std::string scenarioFolder; // where "Ladda/Spara scenario" open
    std::vector<std::string> recentAreaFiles; // listed in "Arkiv", newest first
    bool operator==(const KeptSettings&) const = default;
};

KeptSettings ReadKeptSettings(QSettings& settings);
void WriteKeptSettings(QSettings& settings, const KeptSettings& kept);

/// The session's present choices and the window's geometry.
KeptSettings CurrentSettings(const ravik::Workspace& ws, const QWidget& window);

/// Brings a started session to the kept choices as the menu items would (each click only where
/// the choice differs), and the dialogs' folders where they still exist. `click` runs a core call
/// at the window's event boundary.
void ApplyKeptChoices(ravik::Workspace& ws, const KeptSettings& kept,
                      const std::function<void(const std::function<void()>&)>& click);

/// The main window's size the first time: the size its layout was drawn for, within the screen's
/// free area less the window manager's title bar and borders (a 1366 × 768 screen included).
QSize DefaultWindowSize(const QMainWindow& window);

} // namespace ravik::ui
