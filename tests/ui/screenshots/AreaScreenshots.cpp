// ravik-area-screenshots: the page "Område" after a real management area was chosen in the menu,
// on the bundled data server started for the purpose, in normal and in advanced mode, with the
// replay of the area's history in the year charts. Prints how long the event loop paused at most
// while the menu, the import and the replay ran.
//
//   ravik-area-screenshots OUTPUT_FOLDER
#include "app/session/WindowHandlers.h"
#include "support/FreePort.h"
#include "areadata/LocalDataServer.h"
#include "storage/FolderSetup.h"
#include "support/TempDir.h"
#include "ui/AreaFetcher.h"
#include "ui/DarkTheme.h"
#include "ui/MainWindow.h"
#include "ui/RavikApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool save(QWidget& w, const QString& folder, const QString& name)
{
    waitFor([] { return false; }, 50);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "skrev" : "kunde inte skriva", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ravik::ui::RavikApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Ravik"));
    ravik::ui::applyDarkTheme(app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    ravik::test::TempDir work;
    const std::string url = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    ravik::LocalDataServer server;
    if (server.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, work.folder()) != ravik::LocalDataServer::Outcome::Started) {
        std::printf("dataservern startade inte\n");
        return 1;
    }

    ravik::ScriptedHost host;
    ravik::SystemClock clock;
    ravik::Workspace ws(host, clock, 42);
    ravik::ui::MainWindow window(ws);
    ravik::ui::AreaFetcher fetcher(ws, url, [&window](const std::function<void()>& call) { window.dispatch(call); });
    fetcher.install();
    window.setStartup(ravik::FolderEnvironment{work.folder(), work.folder(), work.folder()}, "1.0.0.1");
    window.resize(1105, 779 + window.menuBar()->sizeHint().height());
    window.show();
    window.startUp();

    QElapsedTimer gaps;
    qint64 longest = 0;
    QTimer meter;
    QObject::connect(&meter, &QTimer::timeout, [&] { longest = std::max(longest, gaps.restart()); });

    // Östergötland (county entry 4), area 3: Åtvidaberg; its replay meets every target.
    if (!waitFor([&] { return ws.view.countyEntries[4].size() > 3 && !ws.timers.enabled(ws.huntResetTimer); }, 20000)) {
        std::printf("menyn \"Område\" byggdes inte\n");
        return 1;
    }
    ws.infoFlags.fill(0);
    gaps.start();
    meter.start(5);
    window.dispatch([&] { ravik::AreaMenuClick(ws, 4, 3); });
    const bool replayed = waitFor([&] { return ws.model.AreaLoaded && ws.hunt.SeasonIndex > 1 && !fetcher.waiting(); }, 20000);
    meter.stop();
    std::printf("område: %s, säsonger: %d, längsta paus i händelseloopen: %lld ms\n",
                ws.view.label(ravik::LabelId::LOmrade).c_str(), ws.hunt.SeasonIndex, static_cast<long long>(longest));
    if (!replayed)
        return 1;

    bool ok = save(window, folder, QStringLiteral("omrade-normalt"));
    window.dispatch([&] { ravik::mnu_avanceratClick(ws); });
    window.dispatch([&] {
        ravik::SelectSecondPage(ws, ravik::SecondPage::Omrade);
        ravik::SelectModelPage(ws, ravik::ModelPage::Rovdjur);
    });
    ok &= save(window, folder, QStringLiteral("omrade-avancerat"));
    return ok ? 0 : 1;
}
