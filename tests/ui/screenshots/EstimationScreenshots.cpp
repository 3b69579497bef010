// ravik-estimation-screenshots: renders what a person sees while an area's population is
// estimated: the progress panel over the charts during the estimation, the population chart with
// the fit and the gold bars of the estimates afterwards, and the report. The area's statistics
// come from a recorded answer, so no data server is needed; the estimation runs on the window's
// real timers (about half a minute). With --sannolikhet Ravik's likelihood estimate follows the
// classic one: its progress panel, its band on the population chart and the report's second
// section.
//
//   ravik-estimation-screenshots OUTPUT_FOLDER [--sannolikhet]

#include "ScreenshotSession.h"

#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/LikelihoodHandlers.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "areadata/CalibrationUpload.h"
#include "support/AreaAnswers.h"
#include "ui/ChartView.h"
#include "ui/InfoDialog.h"
#include "ui/MainWindow.h"

#include <QElapsedTimer>
#include <QMenu>

#include <cstdio>

using ravik::ui::test::pump;
using ravik::ui::test::waitFor;

namespace {

// The events let through before each picture, so that the panels' timers have drawn.
constexpr int SettleMs = 150;

// Twelve years of a declining population whose observations follow it, with some noise.
std::string areaAnswer()
{
    ravik::test::AreaAnswerText a(12);
    const char* obs[] = {"1,30", "1,26", "1,28", "1,18", "1,12", "1,15", "1,05", "0,98", "1,00", "0,93", "0,90", "0,86"};
    const char* reprod[] = {"0,72", "0,70", "0,66", "0,71", "0,69", "0,64", "0,68", "0,70", "0,66", "0,67", "0,65", "0,69"};
    const char* total[] = {"2900", "2950", "3000", "2800", "2750", "2700", "2600", "2500", "2450", "2300", "2200", "2100"};
    for (std::size_t i = 0; i < 12; ++i) {
        auto& f = a.years[i].f;
        const int t = std::stoi(total[i]);
        f[1] = std::to_string(t * 3 / 10);
        f[2] = std::to_string(t * 25 / 100);
        f[3] = std::to_string(t * 23 / 100);
        f[4] = std::to_string(t - t * 3 / 10 - t * 25 / 100 - t * 23 / 100);
        f[5] = total[i];
        f[8] = obs[i];
        f[7] = reprod[i];
        f[19] = "0";
        f[20] = "2";
    }
    return a.text();
}

} // namespace

int main(int argc, char** argv)
{
    ravik::ui::test::ScreenshotApplication app(argc, argv);
    const bool likelihood = argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--sannolikhet");
    ravik::ui::test::ScreenshotWindow shot;
    ravik::ScriptedHost& host = shot.host;
    ravik::Workspace& ws = shot.ws;
    ravik::ui::MainWindow& window = shot.window;
    const std::string statistics = areaAnswer();
    ws.serverGet = [&statistics](std::string_view script, std::string_view query) -> std::string {
        if (script == ravik::AreaNamesScript)
            return query.substr(0, 4) == "a=1&" ? "1|Testområdet|Annat" : "";
        if (script == ravik::AreaStatisticsScript)
            return statistics;
        if (script == ravik::CalibrationUploadScript)
            return "Registrerat";
        // The county board's surveys of the area: they show in the table "Inventeringar", on the
        // population chart and, with --sannolikhet, in the likelihood estimate and its report.
        if (script == ravik::SurveyScript)
            return "2016;11.5;0.2;flyginventering\n2020;9.2;0.3;spillningsinventering\n";
        return "Ingen kalibrering";
    };
    shot.show(app.work.folder());
    if (!waitFor([&] { return window.started() && ws.model.RunFinished; }, 10000)) {
        std::printf("starten blev inte klar\n");
        return 1;
    }
    pump(1500); // the welcome message and the hunt reset
    ws.infoFlags.fill(0);

    // The start-year sweep first (F11's "chk_trimming"), so that every start year has its estimated
    // density and the population chart its gold bars; then the estimation.
    window.dispatch([&] {
        ravik::mnu_avanceratClick(ws);
        ws.controls.userSet(ravik::ControlId::chk_trimming, 1);
        ravik::AreaMenuClick(ws, 1, 0);
    });
    bool ok = waitFor([&] { return !ws.area.TrimmingMode && !ravik::EstimationChainBusy(ws); }, 120000);
    if (likelihood)
        window.dispatch([&] { ravik::MenuClick(ws, ravik::MenuId::mnu_sannolikhet); });
    window.dispatch([&] { ravik::ButtonClick(ws, ravik::WidgetId::btn_nykalib); });
    ok &= waitFor([&] { return ws.calibration.estimation.Evaluations >= 12; }, 60000);
    ok &= app.save(window, QStringLiteral("skattning-pagar"), SettleMs);
    if (likelihood) {
        ok &= waitFor([&] { return ravik::LikelihoodRunning(ws) && ws.likelihood.run.done >= 20; }, 180000);
        ok &= app.save(window, QStringLiteral("sannolikhet-pagar"), SettleMs);
        QElapsedTimer wall;
        wall.start();
        ok &= waitFor([&] { return !ravik::LikelihoodRunning(ws); }, 300000);
        std::printf("sannolikhetsskattningen: %d utvärderingar, %.1f s\n", ws.likelihood.run.done,
                    static_cast<double>(wall.elapsed()) / 1000);
    }
    ok &= waitFor([&] { return !ravik::EstimationChainBusy(ws); }, 180000);
    ok &= app.save(window, QStringLiteral("skattning-klar"), SettleMs);
    if (likelihood) {
        ok &= app.save(*window.chart(ravik::ChartId::Chart5), QStringLiteral("sannolikhet-diagram"), SettleMs);
        // F9 takes the fit text away from over the band, and brings it back.
        window.dispatch([&] { ravik::FormKeyDown(ws, ravik::Key::F9, false); });
        ok &= app.save(*window.chart(ravik::ChartId::Chart5), QStringLiteral("sannolikhet-diagram-f9"), SettleMs);
        window.dispatch([&] { ravik::FormKeyDown(ws, ravik::Key::F9, false); });
        QMenu* functions = window.action(ravik::MenuId::mnu_funktioner)->menu();
        functions->popup(window.mapToGlobal(QPoint(60, 20)));
        ok &= app.save(*functions, QStringLiteral("sannolikhet-meny"), SettleMs);
        functions->hide();
    }

    for (const ravik::InfoWindowContent& w : host.infoWindows())
        if (w.text.rfind("Älgstammen har beräknats till:", 0) == 0) {
            ravik::ui::InfoDialog report(w, {}, &window);
            report.show();
            ok &= app.save(report, QStringLiteral("skattning-rapport"), SettleMs);
        }
    std::printf("utvärderingar: %d, bästa anpassning %.3f, spridning %.2f\n", ws.calibration.estimation.Evaluations,
                ws.calibration.estimation.BestFit, ws.calibration.estimation.DensitySpread);
    for (const auto& m : host.messages())
        std::printf("meddelande: %s\n", m.text.c_str());
    return ok && host.messages().empty() ? 0 : 1;
}
