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

#ifndef RAVIK_VERSION
#define RAVIK_VERSION "1.0.0.0"
#endif

int main(int argc, char** argv)
{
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
