// ravik: the desktop program.

#include "app/state/Workspace.h"
#include "areadata/LocalDataServer.h"
#include "areadata/ServerClient.h"
#include "core/Clock.h"
#include "storage/FolderSetup.h"
#include "ui/AreaFetcher.h"
#include "ui/DarkTheme.h"
#include "ui/MainWindow.h"
#include "ui/QtHost.h"
#include "ui/RavikApplication.h"
#include "ui/SwedishTranslations.h"
#include "ui/WindowSettings.h"

#include <QMenuBar>
#include <QSettings>
#include <QLocale>

#include <chrono>
#include <iostream>
#include <string>

#ifndef RAVIK_VERSION
#define RAVIK_VERSION "1.0.0.0"
#endif

namespace {

// The help text is also the manual page (help2man builds it from this text at build time).
const char* const Help =
    "Användning: ravik [ALTERNATIV]\n"
    "Ravik är ett beslutsstöd för älgförvaltning: programmet modellerar en älgstam efter kön och ålder,\n"
    "skattar ett förvaltningsområdes stam från dess avskjutning och jägarnas observationer, simulerar\n"
    "jaktsäsonger djur för djur och jämför jaktalternativ över många möjliga framtider.\n"
    "\n"
    "Områdenas data kommer från dataservern. Är dess adress den här datorns och svarar ingen där,\n"
    "startar programmet den inbyggda dataservern (ravik-dataserver) och stoppar den när fönstret stängs.\n"
    "Samma arbete utan fönster: ravik-cli.\n"
    "\n"
    "Slutstatus: 0 när fönstret stängts, annat än 0 när programmet inte kunde starta (till exempel\n"
    "utan skärm).\n"
    "\n"
    "Alternativ:\n"
    "  -h, --help     visar den här hjälpen och avslutar\n"
    "  --version      visar versionen och avslutar\n"
    "  Qt:s egna alternativ, som -platform, tas också emot.\n"
    "\n"
    "Filer:\n"
    "  ~/.local/share/ravik/\n"
    "                 användarens data: programmets arbetsfiler (säsongerna, egna inventeringar),\n"
    "                 den inbyggda dataserverns databas dataserver.sqlite och logg dataserver.log\n"
    "                 ($XDG_DATA_HOME/ravik/ om den är satt); det tidigare versioner lade i\n"
    "                 ~/.local/share/Ravik/ flyttas hit\n"
    "  /usr/share/ravik/data\n"
    "                 dataserverns startdata\n"
    "\n"
    "Exempel:\n"
    "  $ ravik\n"
    "  $ xvfb-run -a ravik\n";

} // namespace

int main(int argc, char** argv)
{
    // Help and version before the toolkit starts, so that both work without a display.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << Help;
            return 0;
        }
        if (a == "--version") {
            std::cout << "ravik " << RAVIK_VERSION << "\n";
            return 0;
        }
    }

    ravik::ui::RavikApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Ravik"));
    app.setApplicationName(QStringLiteral("Ravik"));
    ravik::ui::applyDarkTheme(app);

    // The toolkit's own dialogs in Swedish.
    ravik::ui::InstallSwedishTranslations(app);

    // The bundled data server, when the address is this machine's and nothing answers there; it
    // is stopped when the window has closed (the object's end), or by the system if we crash.
    ravik::LocalDataServer dataServer;
    dataServer.startIfNeeded(ravik::DefaultDataServerBaseUrl(),
                             ravik::DataServerCandidates(QCoreApplication::applicationDirPath().toStdString()),
                             ravik::UserDataFolder());

    ravik::ui::QtHost host;
    ravik::SystemClock clock;
    const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    ravik::Workspace ws(host, clock, seed);

    // What a person sees uses the separator of their locale; without one configured (the C
    // locale), the Swedish comma.
    const QLocale locale = QLocale::system();
    const QString point = locale.decimalPoint();
    ws.view.decimalSeparator =
        locale.language() == QLocale::C || point.size() != 1 ? ',' : point.at(0).toLatin1();

    ravik::ui::MainWindow window(ws);
    // The area path asks the data server off the interface thread.
    ravik::ui::AreaFetcher areas(ws, ravik::DefaultDataServerBaseUrl(),
                                 [&window](const std::function<void()>& call) { window.dispatch(call); });
    areas.install();
    host.setWindow(&window);
    host.setGuard([&window](const std::function<void()>& call) { window.dispatch(call); });
    host.setBeforeModal([&window] { window.render(); });
    app.setFailureHandler([&window](const std::string& message) { window.unhandledFailure(message); });
    window.setStartup(ravik::currentFolderEnvironment(), RAVIK_VERSION);

    // The choices and the window's place of the last session, from the user's configuration
    // folder; the first time, a size that fits the screen beside the window manager's frame.
    QSettings settings;
    const ravik::ui::KeptSettings kept = ravik::ui::ReadKeptSettings(settings);
    if (kept.geometry.isEmpty() || !window.restoreGeometry(kept.geometry))
        window.resize(ravik::ui::DefaultWindowSize(window));
    window.setAfterStartUp([&] {
        ravik::ui::ApplyKeptChoices(ws, kept, [&window](const std::function<void()>& call) { window.dispatch(call); });
    });
    window.show();
    const int status = app.exec();
    ravik::ui::WriteKeptSettings(settings, ravik::ui::CurrentSettings(ws, window));
    return status;
}
