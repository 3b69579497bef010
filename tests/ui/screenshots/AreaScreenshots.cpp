// ravik-area-screenshots: the page "Område" after a real management area was chosen in the menu,
// on the bundled data server started for the purpose, in normal and in advanced mode, with the
// replay of the area's history in the year charts. Prints how long the event loop paused at most
// while the menu, the import and the replay ran. Then three surveys are entered in the table
// "Inventeringar" and the page is rendered as a 1366×768 and a 1920×1080 screen hold it (less the
// title bar and the panel), with and without large text, and the population chart with the
// surveys' markers, and the dialog "Ny inventering".
//
//   ravik-area-screenshots OUTPUT_FOLDER

#include "ScreenshotSession.h"

#include "app/area/SurveyTableEdit.h"
#include "app/session/WindowHandlers.h"
#include "app/view/WindowModes.h"
#include "app/state/Workspace.h"
#include "areadata/LocalDataServer.h"
#include "support/FreePort.h"
#include "ui/AreaFetcher.h"
#include "ui/ChartView.h"
#include "ui/MainWindow.h"
#include "ui/pages/SurveyGroup.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <tuple>
#include <cstdio>

using ravik::ui::test::waitFor;

int main(int argc, char** argv)
{
    ravik::ui::test::ScreenshotApplication app(argc, argv);
    const std::string url = "http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/";
    ravik::LocalDataServer server;
    if (server.startIfNeeded(url, {RAVIK_DATASERVER_EXE}, app.work.folder()) != ravik::LocalDataServer::Outcome::Started) {
        std::printf("dataservern startade inte\n");
        return 1;
    }

    ravik::ui::test::ScreenshotWindow shot;
    ravik::Workspace& ws = shot.ws;
    ravik::ui::MainWindow& window = shot.window;
    ravik::ui::AreaFetcher fetcher(ws, url, [&window](const std::function<void()>& call) { window.dispatch(call); });
    fetcher.install();
    shot.show(app.work.folder());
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

    bool ok = app.save(window, QStringLiteral("omrade-normalt"));
    window.dispatch([&] { ravik::mnu_avanceratClick(ws); });
    window.dispatch([&] {
        ravik::SelectSecondPage(ws, ravik::SecondPage::Omrade);
        ravik::SelectModelPage(ws, ravik::ModelPage::Rovdjur);
    });
    ok &= app.save(window, QStringLiteral("omrade-avancerat"));

    window.dispatch([&] {
        ravik::AddSurvey(ws, {"2016", "10,5", "20 %", ravik::SurveyMethod::Aerial});
        ravik::AddSurvey(ws, {"2021", "9", "7–12", ravik::SurveyMethod::PelletGroup});
        ravik::AddSurvey(ws, {"2021", "11,2", "0,15", ravik::SurveyMethod::Aerial});
        ravik::SelectModelPage(ws, ravik::ModelPage::Jaga);
    });
    const int menu = shot.menuHeight;
    // A screen less the window's title bar and a panel of the desktop.
    for (auto [w, h, name] : {std::tuple{1366, 768 - 70, "1366"}, std::tuple{1920, 1080 - 70, "1920"}}) {
        window.resize(w, h);
        ravik::ui::test::pump(100);
        ok &= app.save(window, QStringLiteral("inventeringar-%1").arg(QString::fromLatin1(name)));
        window.dispatch([&] { ravik::mnu_stortextClick(ws); });
        ok &= app.save(window, QStringLiteral("inventeringar-%1-stor-text").arg(QString::fromLatin1(name)));
        window.dispatch([&] { ravik::mnu_stortextClick(ws); });
    }
    window.resize(1105, 779 + menu);
    ravik::ui::SurveyEntryDialog dialog(&window);
    dialog.setEntry({"2023", "9,5", "7–12", ravik::SurveyMethod::PelletGroup});
    dialog.show();
    ok &= app.save(dialog, QStringLiteral("inventeringar-dialog"));
    dialog.hide();
    ravik::ui::test::pump(1000);
    ok &= app.save(*window.chart(ravik::ChartId::Chart5), QStringLiteral("inventeringar-diagram"), 300);
    for (const auto& m : shot.host.messages())
        std::printf("meddelande: %s\n", m.text.c_str());
    return ok ? 0 : 1;
}
