#include "WindowFixture.h"
#include "app/AreaImport.h"
#include "app/Estimation.h"
#include "app/EstimationView.h"
#include "app/WindowHandlers.h"
#include "areadata/CalibrationUpload.h"
#include "support/AreaAnswers.h"
#include "ui/ProgressPanelView.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace ravik::ui::test {
namespace {

// Choosing an area in the window runs the base estimation and the estimation by themselves on
// the window's timers; the event loop keeps turning meanwhile, and "Avbryt" on the progress
// panel stops the estimation with the best settings. A few seconds of the chain, not all of it.
TEST_F(WindowFixture, ChoosingAnAreaEstimatesWithoutFreezingAndAvbrytStops)
{
    Workspace& ws = t.ws;
    const std::string statistics = ravik::test::AreaAnswerText(12).text();
    int uploads = 0;
    ws.serverGet = [&](std::string_view script, std::string_view query) -> std::string {
        if (script == AreaNamesScript)
            return query.substr(0, 4) == "a=1&" ? "1|Testområdet|Annat" : "";
        if (script == AreaStatisticsScript)
            return statistics;
        if (script == CalibrationUploadScript) {
            ++uploads;
            return "Registrerat";
        }
        return "Ingen kalibrering";
    };
    ASSERT_TRUE(waitFor([&] { return !ws.timers.enabled(ws.huntResetTimer); }, 5000));
    ws.infoFlags.fill(0);
    window->dispatch([&] {
        LoadAreaNames(ws);
        AreaMenuClick(ws, 1, 0);
    });
    ASSERT_TRUE(ws.model.AreaLoaded);

    // The longest pause of the event loop while the chain runs: a 5 ms timer notes its gaps.
    QElapsedTimer gap;
    qint64 longest = 0;
    QTimer meter;
    QObject::connect(&meter, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
    gap.start();
    meter.start(5);
    ASSERT_TRUE(waitFor([&] { return ws.calibration.estimation.Evaluations >= 3; }, 30000));
    meter.stop();
    std::printf("[ stall ] längsta paus under skattningen: %lld ms\n", static_cast<long long>(longest));
    // A replay is a few milliseconds; an estimation run in one go would hold the window for its
    // whole length (hundreds of milliseconds). The margin is for a machine busy with other tests.
    EXPECT_LT(longest, 200) << "the window never waits for the estimation";

    auto* panel = window->findChild<ProgressPanelView*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible()) << "the progress panel covers the charts";
    const EstimationState best = ws.calibration.estimation;
    const int uploadsBefore = uploads;
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 80, 45));
    EXPECT_FALSE(EstimationRunning(ws));
    ASSERT_TRUE(waitFor([&] { return !EstimationChainBusy(ws); }, 10000));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(ws.controls[ControlId::Trk_density], static_cast<int>(best.BestDensityPosition));
    EXPECT_EQ(uploads, uploadsBefore) << "Avbryt uploads nothing";
    EXPECT_TRUE(ws.model.AreaLoaded);
}

} // namespace
} // namespace ravik::ui::test
