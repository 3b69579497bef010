#include "WindowFixture.h"
#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/EstimationView.h"
#include "app/estimation/LikelihoodHandlers.h"
#include "app/estimation/LikelihoodJob.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "areadata/CalibrationUpload.h"
#include "support/AreaAnswers.h"
#include "ui/LikelihoodRunner.h"
#include "ui/ProgressPanelView.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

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
        if (script == SurveyScript)
            return "";
        return "Ingen kalibrering";
    };
    ASSERT_TRUE(waitFor([&] { return !ws.timers.enabled(ws.huntResetTimer); }, 5000));
    ws.infoFlags.fill(0);
    window->dispatch([&] {
        LoadAreaNames(ws);
        AreaMenuClick(ws, 1, 0);
    });
    ASSERT_TRUE(ws.model.AreaLoaded);

    // The longest stretch the interface thread spends busy between two turns of the event loop
    // while the chain runs: a 5 ms timer notes the thread's own processor time between its ticks.
    // Processor time, not wall time, so that a machine busy with other tests does not count as a
    // frozen window; an estimation run in one go would keep this thread busy for its whole length
    // (hundreds of milliseconds), where one replay is a few milliseconds.
    const auto threadCpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
    };
    double lastTick = threadCpuMs();
    double longest = 0;
    QTimer meter;
    QObject::connect(&meter, &QTimer::timeout, [&] {
        const double now = threadCpuMs();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    meter.start(5);
    ASSERT_TRUE(waitFor([&] { return ws.calibration.estimation.Evaluations >= 3; }, 30000));
    meter.stop();
    std::printf("[ stall ] längsta upptagna stund under skattningen: %.0f ms\n", longest);
    EXPECT_LT(longest, 100) << "the window never waits for the estimation";

    auto* panel = window->findChild<ProgressPanelView*>();
    ASSERT_NE(panel, nullptr);
    // The window redraws a few times a second while the estimation runs, not after every step.
    ASSERT_TRUE(waitFor([&] { return panel->isVisible(); }, 1000)) << "the progress panel covers the charts";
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

// The menu items of the likelihood estimate stand in "Funktioner"; the runner hands a job's end
// back to the core on the interface thread (a job without an area ends at once, with no estimate).
TEST_F(WindowFixture, TheLikelihoodEstimateHasItsMenuItemsAndItsJobEndsOnTheInterfaceThread)
{
    Workspace& ws = t.ws;
    QAction* on = window->action(MenuId::mnu_sannolikhet);
    ASSERT_NE(on, nullptr);
    EXPECT_TRUE(window->action(MenuId::mnu_funktioner)->menu()->actions().contains(on));
    EXPECT_TRUE(on->isCheckable());
    EXPECT_FALSE(on->isChecked());
    on->trigger();
    EXPECT_TRUE(ws.likelihood.enabled);
    EXPECT_TRUE(on->isChecked());
    EXPECT_FALSE(window->action(MenuId::mnu_fortsattsannolikhet)->isEnabled()) << "no estimate yet";

    LikelihoodRun& run = ws.likelihood.run;
    run.serial = 7;
    run.job = std::make_shared<LikelihoodJob>(ws, 7);
    window->likelihoodRunner()->start(run.job);
    ASSERT_TRUE(waitFor([&] { return !LikelihoodRunning(ws); }, 10000));
    EXPECT_EQ(run.outcome, LikelihoodRun::Outcome::Finished);
    EXPECT_FALSE(window->likelihoodRunner()->busy());
    EXPECT_FALSE(CurrentLikelihoodEstimate(ws));
}

} // namespace
} // namespace ravik::ui::test
