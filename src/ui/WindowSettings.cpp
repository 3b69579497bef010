/*
 * Keeps the session's menu choices, window geometry, dialog folders and recent area files in
 * QSettings from one run to the next. At start ReadKeptSettings loads them and ApplyKeptChoices
 * brings the workspace to them through the menu handlers. At the end CurrentSettings collects the
 * present state from the workspace and the window, and WriteKeptSettings stores it. Keys that were
 * never written read as the same defaults the struct has.
 */
#include "ui/WindowSettings.h"

#include "app/files/RecentAreaFiles.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"

#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace ravik::ui {

namespace {

const QString LargeTextKey = QStringLiteral("lagen/stortext");
const QString AdvancedKey = QStringLiteral("lagen/avancerat");
const QString LikelihoodKey = QStringLiteral("lagen/sannolikhet");
const QString GeometryKey = QStringLiteral("fonster/huvudfonster");
const QString AreaFolderKey = QStringLiteral("mappar/omrade");
const QString ScenarioFolderKey = QStringLiteral("mappar/scenario");
const QString RecentAreasKey = QStringLiteral("arkiv/senaste");

std::string text(const QSettings& s, const QString& key)
{
    // An absent key reads as an empty string, which useFolder then ignores.
    return s.value(key).toString().toStdString();
}

// A kept folder is used while it exists; an empty or vanished one leaves the session's own.
void useFolder(std::string& folder, const std::string& kept)
{
    if (!kept.empty() && QDir(QString::fromStdString(kept)).exists())
        folder = kept;
}

} // namespace

KeptSettings ReadKeptSettings(QSettings& s)
{
    KeptSettings kept;
    kept.largeText = s.value(LargeTextKey, false).toBool();
    kept.advanced = s.value(AdvancedKey, false).toBool();
    // The likelihood estimate is ticked in a window that has kept no choice yet.
    kept.likelihood = s.value(LikelihoodKey, true).toBool();
    kept.geometry = s.value(GeometryKey).toByteArray();
    kept.areaFolder = text(s, AreaFolderKey);
    kept.scenarioFolder = text(s, ScenarioFolderKey);
    // An absent list gives no recent files.
    for (const QString& path : s.value(RecentAreasKey).toStringList())
        kept.recentAreaFiles.push_back(path.toStdString());
    return kept;
}

void WriteKeptSettings(QSettings& s, const KeptSettings& kept)
{
    s.setValue(LargeTextKey, kept.largeText);
    s.setValue(AdvancedKey, kept.advanced);
    s.setValue(LikelihoodKey, kept.likelihood);
    // The geometry is written even when empty; main then falls back to DefaultWindowSize on the
    // next start.
    s.setValue(GeometryKey, kept.geometry);
    // A dialog left with "Avbryt" empties the session's folder: the last one chosen stays kept.
    if (!kept.areaFolder.empty())
        s.setValue(AreaFolderKey, QString::fromStdString(kept.areaFolder));
    if (!kept.scenarioFolder.empty())
        s.setValue(ScenarioFolderKey, QString::fromStdString(kept.scenarioFolder));
    QStringList recent;
    for (const std::string& path : kept.recentAreaFiles)
        recent << QString::fromStdString(path);
    s.setValue(RecentAreasKey, recent);
    // Forces the values to storage before returning, rather than leaving the write to QSettings'
    // own timing.
    s.sync();
}

KeptSettings CurrentSettings(const ravik::Workspace& ws, const QWidget& window)
{
    KeptSettings kept;
    // Read from the menu items' check marks, the same state ApplyKeptChoices compares against.
    kept.largeText = ravik::MenuItemChecked(ws, ravik::MenuId::mnu_stortext);
    kept.advanced = ravik::MenuItemChecked(ws, ravik::MenuId::mnu_avancerat);
    kept.likelihood = ravik::MenuItemChecked(ws, ravik::MenuId::mnu_sannolikhet);
    kept.geometry = window.saveGeometry();
    kept.areaFolder = ws.paths.Currentomr;
    kept.scenarioFolder = ws.paths.Currentscn;
    kept.recentAreaFiles = ws.view.recentAreaFiles;
    return kept;
}

void ApplyKeptChoices(ravik::Workspace& ws, const KeptSettings& kept,
                      const std::function<void(const std::function<void()>&)>& click)
{
    // The clicks that are needed run in this order: advanced, then large text, then likelihood.
    const std::pair<ravik::MenuId, bool> choices[] = {{ravik::MenuId::mnu_avancerat, kept.advanced},
                                                      {ravik::MenuId::mnu_stortext, kept.largeText},
                                                      {ravik::MenuId::mnu_sannolikhet, kept.likelihood}};
    for (const auto& [id, wanted] : choices)
        if (ravik::MenuItemChecked(ws, id) != wanted)
            click([&ws, id] { ravik::MenuClick(ws, id); });
    // The folders are set directly, without a core call; a kept folder that no longer exists
    // leaves the session's start folder.
    useFolder(ws.paths.Currentomr, kept.areaFolder);
    useFolder(ws.paths.Currentscn, kept.scenarioFolder);
    // The recent list is always handed over, even when empty; kept is captured by reference, so it
    // must outlive the call that click runs.
    click([&ws, &kept] { ravik::SetRecentAreaFiles(ws, kept.recentAreaFiles); });
}

QSize DefaultWindowSize(const QMainWindow& window)
{
    // The layout size plus the menu bar's height: with a menu bar 25 high this is 1105 × 804.
    const QSize drawnFor(1105, 779 + window.menuBar()->sizeHint().height());
    const QScreen* screen = window.screen();
    // Without a screen the size is returned without any bound.
    if (!screen)
        return drawnFor;
    // The frame is not known before the window is shown; these cover the usual window managers.
    constexpr int FrameWidth = 16;
    constexpr int FrameHeight = 40;
    const QRect free = screen->availableGeometry();
    // boundedTo shrinks each side on its own: with 1366 × 728 free, 1105 × 804 becomes 1105 × 688,
    // since 1350 is wider than needed and 688 is the free height less the frame.
    return drawnFor.boundedTo(QSize(free.width() - FrameWidth, free.height() - FrameHeight));
}

} // namespace ravik::ui
