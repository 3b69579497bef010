// "Arkiv" in the window: "Skapa rapport …" refused without an estimate and written with the
// outlook window's run after one, "Visa senaste skattning", and the recent area files. With
// RAVIK_REPORT_SHOTS set to a folder, the menu is saved there as arkiv.png.
#include "WindowFixture.h"

#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "app/files/RecentAreaFiles.h"
#include "app/state/Workspace.h"
#include "outlook/OutlookFields.h"
#include "support/AreaSession.h"
#include "ui/OutlookWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace ravik;
using ravik::ui::OutlookWindow;
using ravik::ui::test::waitFor;
using ravik::ui::test::WindowFixture;

namespace {

using ReportMenuTest = WindowFixture;

// The visible entries of "Arkiv", as the menu shows them.
std::vector<std::string> arkivEntries(ravik::ui::MainWindow& window)
{
    // Texts of the visible, non-separator actions of "Arkiv", in menu order.
    std::vector<std::string> entries;
    for (QAction* a : window.action(MenuId::mnu_arkiv)->menu()->actions())
        if (a->isVisible() && !a->isSeparator())
            entries.push_back(a->text().toStdString());
    return entries;
}

} // namespace

TEST_F(ReportMenuTest, ArkivCreatesTheReportWithTheOutlooksRunAndListsRecentFiles)
{
    QAction* create = window->action(MenuId::mnu_skaparapport);
    QAction* again = window->action(MenuId::mnu_visaskattning);
    ASSERT_TRUE(create && again);
    // Creating a report is enabled even without an area. It then answers with a single message
    // starting "Inget område är valt" and opens no file dialog.
    EXPECT_TRUE(create->isEnabled());
    EXPECT_FALSE(again->isEnabled()) << "no estimate yet";
    create->trigger();
    ASSERT_EQ(t.host.messages().size(), 1u);
    EXPECT_EQ(t.host.messages()[0].text.rfind("Inget område är valt", 0), 0u);
    EXPECT_TRUE(t.host.fileDialogs().empty());

    // The window's own workspace: an area chosen and estimated on the virtual clock, then a
    // small outlook run in its window.
    test::FakeServer server;
    // The fixture's own workspace is used, so the main window's actions see the estimate. render
    // then enables "Visa senaste skattning".
    Workspace& ws = t.ws;
    ws.infoFlags.fill(0);
    ws.serverGet = server.source();
    ASSERT_TRUE(LoadAreaNames(ws));
    NyttOmrade(ws, 1, 0);
    ASSERT_TRUE(ws.timers.runWhile([&] { return EstimationChainBusy(ws); }, ws.timers.now() + 1200000));
    window->render();
    EXPECT_TRUE(again->isEnabled());
    window->outlookAction()->trigger();
    OutlookWindow* w = window->outlookWindow();
    ASSERT_TRUE(w);
    // A small outlook run, 20 futures over 4 years, must finish before the report is created from
    // it.
    w->runsField()->setText("20");
    w->yearsField()->setText("4");
    w->startButton()->click();
    ASSERT_TRUE(waitFor([&] { return !w->page().running; }, 60000));

    const std::string path = t.dir.folder() + "rapport.pdf";
    // The host's messages are cleared and the path is queued as its text answer. The confirmation
    // message is then expected to name that path.
    t.host.clear();
    t.host.queueText(path);
    create->trigger();
    ASSERT_EQ(t.host.messages().size(), 1u);
    EXPECT_EQ(t.host.messages()[0].text, "Rapporten sparades som " + path + ".");
    // The whole file is read as bytes and must begin with "%PDF-".
    std::ifstream in(path, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);

    t.host.clear();
    again->trigger();
    ASSERT_EQ(t.host.infoWindows().size(), 1u);
    EXPECT_EQ(t.host.infoWindows()[0].text.rfind("Älgstammen har beräknats till:", 0), 0u);

    // Recent files appear as numbered entries showing only the file name. The "&" is shown as "&&"
    // in the action text, since Qt reads a single "&" as a mnemonic marker.
    window->dispatch([&] { SetRecentAreaFiles(ws, {"/områden/Ydre.omr", "/områden/Jakt & Fiske.omr"}); });
    EXPECT_EQ(arkivEntries(*window),
              (std::vector<std::string>{"Öppna område", "1 Ydre.omr", "2 Jakt && Fiske.omr", "Spara område",
                                        "Spara demografisk data", "Skapa rapport …", "Visa senaste skattning",
                                        "Ladda scenario", "Spara scenario", "Avsluta"}));
    // Only with the variable set: the menu is popped up at (0, 20) of the window, events are
    // processed, and it is grabbed and hidden. The report is also copied into the folder,
    // overwriting any earlier copy.
    if (const char* shots = std::getenv("RAVIK_REPORT_SHOTS")) {
        QDir().mkpath(shots);
        QMenu* arkiv = window->action(MenuId::mnu_arkiv)->menu();
        arkiv->popup(window->mapToGlobal(QPoint(0, 20)));
        QApplication::processEvents();
        EXPECT_TRUE(arkiv->grab().save(QString(shots) + "/arkiv.png"));
        arkiv->hide();
        std::filesystem::copy_file(path, std::string(shots) + "/fonster-rapport.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}
