#include "WindowFixture.h"
#include "app/state/Workspace.h"

#include <QEventLoop>
#include <QTimer>

using ravik::ui::test::waitFor;
using ravik::ui::test::WindowFixture;

class WindowTimers : public WindowFixture
{
};

// A modal dialog inside a timer's handler runs its own event loop: no timer may fire inside it,
// and afterwards the periodic timers go on in real time instead of catching up.
TEST_F(WindowTimers, TimersNeverFireInsideAHandlerAndDoNotCatchUp)
{
    ravik::TimerService& timers = t.ws.timers;
    int probes = 0;
    int probesDuringDialog = -1;
    const auto probe = timers.add("probe", 5, false, [&] { ++probes; });
    const auto dialog = timers.add("dialog", 20, true, [&] {
        const int before = probes;
        QEventLoop loop;
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
        probesDuringDialog = probes - before;
    });
    window->dispatch([&] {
        timers.setEnabled(probe, true);
        timers.setEnabled(dialog, true);
    });
    ASSERT_TRUE(waitFor([&] { return probesDuringDialog >= 0; }));
    EXPECT_EQ(probesDuringDialog, 0);

    // Right after the dialog, one firing at most, not the forty a catch-up would make.
    const int afterDialog = probes;
    ASSERT_TRUE(waitFor([&] { return probes > afterDialog; }));
    EXPECT_LE(probes - afterDialog, 2);
    ASSERT_TRUE(waitFor([&] { return probes > afterDialog + 5; }, 2000)) << "the probe goes on";
    window->dispatch([&] { timers.setEnabled(probe, false); });
}

// A timer enabled by a person's action is due one interval after that action, however long the
// window sat idle before.
TEST_F(WindowTimers, ATimerEnabledNowIsDueOneIntervalFromNow)
{
    ravik::TimerService& timers = t.ws.timers;
    bool fired = false;
    const auto later = timers.add("later", 300, true, [&] { fired = true; });
    QEventLoop idle;
    QTimer::singleShot(400, &idle, &QEventLoop::quit);
    idle.exec();
    window->dispatch([&] { timers.setEnabled(later, true); });
    QEventLoop wait;
    QTimer::singleShot(150, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_FALSE(fired);
    EXPECT_TRUE(waitFor([&] { return fired; }, 2000));
}
