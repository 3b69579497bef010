#include "WindowFixture.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "support/TempDir.h"
#include "ui/WindowSettings.h"

#include <QSettings>

namespace ravik::ui::test {
namespace {

// The choices of one session come back in the next: written to a settings file, read again and
// applied to a fresh session as menu clicks; a folder that no longer exists is not used.
TEST_F(WindowFixture, KeptChoicesComeBackInTheNextSession)
{
    Workspace& ws = t.ws;
    ravik::test::TempDir dir;
    const std::string defaultFolder = ws.paths.Currentscn;
    window->dispatch([&] {
        MenuClick(ws, MenuId::mnu_stortext);
        MenuClick(ws, MenuId::mnu_sannolikhet);
    });
    ws.paths.Currentomr = dir.folder();
    ws.paths.Currentscn = dir.folder() + "borttagen/";
    {
        QSettings file(QString::fromStdString(dir.folder() + "ravik.conf"), QSettings::IniFormat);
        WriteKeptSettings(file, CurrentSettings(ws, *window));
    }
    QSettings file(QString::fromStdString(dir.folder() + "ravik.conf"), QSettings::IniFormat);
    const KeptSettings kept = ReadKeptSettings(file);
    EXPECT_EQ(kept, CurrentSettings(ws, *window));
    EXPECT_FALSE(kept.geometry.isEmpty());

    // The next session, as it starts: the toggles back to their defaults.
    window->dispatch([&] {
        MenuClick(ws, MenuId::mnu_stortext);
        MenuClick(ws, MenuId::mnu_sannolikhet);
    });
    ws.paths.Currentomr = ws.paths.Currentscn = defaultFolder;
    ApplyKeptChoices(ws, kept, [&](const std::function<void()>& call) { window->dispatch(call); });
    EXPECT_TRUE(MenuItemChecked(ws, MenuId::mnu_stortext));
    EXPECT_TRUE(MenuItemChecked(ws, MenuId::mnu_sannolikhet));
    EXPECT_FALSE(MenuItemChecked(ws, MenuId::mnu_avancerat));
    EXPECT_EQ(ws.paths.Currentomr, dir.folder());
    EXPECT_EQ(ws.paths.Currentscn, defaultFolder) << "a folder that is gone is not used";
}

// A window that has kept no choice yet ticks the likelihood estimate; one unticked stays so.
TEST_F(WindowFixture, TheLikelihoodIsTickedUntilUnticked)
{
    Workspace& ws = t.ws;
    ravik::test::TempDir dir;
    QSettings empty(QString::fromStdString(dir.folder() + "tom.conf"), QSettings::IniFormat);
    ApplyKeptChoices(ws, ReadKeptSettings(empty), [&](const std::function<void()>& call) { window->dispatch(call); });
    EXPECT_TRUE(MenuItemChecked(ws, MenuId::mnu_sannolikhet));
    window->dispatch([&] { MenuClick(ws, MenuId::mnu_sannolikhet); });
    QSettings file(QString::fromStdString(dir.folder() + "ravik.conf"), QSettings::IniFormat);
    WriteKeptSettings(file, CurrentSettings(ws, *window));
    EXPECT_FALSE(ReadKeptSettings(file).likelihood);
}

} // namespace
} // namespace ravik::ui::test
