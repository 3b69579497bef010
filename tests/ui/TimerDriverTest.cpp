#include "WindowFixture.h"
#include "app/state/Workspace.h"
#include "ui/TimerDriver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <vector>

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

// While the fast-forward condition holds, the clock jumps to each due timer: twenty seconds of
// timers fire in well under a second of real time, in the order of their due times, and the
// event loop runs between slices (a queued call gets its turn before the chain has ended).
TEST(TimerDriverFastForward, FiresDueTimersBackToBackInOrderAndLetsEventsIn)
{
    ravik::TimerService timers;
    ravik::ui::TimerDriver* driver = nullptr;
    ravik::ui::TimerDriver d(timers, [&](const std::function<void()>& call) {
        call();
        driver->schedule();
        return true;
    });
    driver = &d;
    bool busy = true;
    d.setFastForward([&] { return busy; });

    std::vector<int> order;
    int links = 0;
    int linksWhenEventRan = -1;
    ravik::TimerService::Id chain = -1;
    chain = timers.add("chain", 400, true, [&] {
        order.push_back(1);
        // Each link costs a little real time, so the chain needs several slices.
        QElapsedTimer work;
        work.start();
        while (work.elapsed() < 5) {
        }
        if (++links < 50)
            timers.setEnabled(chain, true);
        else
            busy = false;
    });
    const auto late = timers.add("late", 1000, true, [&] { order.push_back(2); });
    timers.setEnabled(chain, true);
    timers.setEnabled(late, true);
    QTimer::singleShot(0, [&] { linksWhenEventRan = links; });

    QElapsedTimer wall;
    wall.start();
    d.schedule();
    ASSERT_TRUE(waitFor([&] { return links == 50; }, 15000));
    EXPECT_LT(wall.elapsed(), 10000) << "50 links of 400 ms (20 s) ran on real time";
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[2], 2) << "the timer due at 1000 ms fires between the links due at 800 and 1200 ms";
    EXPECT_GE(linksWhenEventRan, 0);
    EXPECT_LT(linksWhenEventRan, 50) << "the event loop got no turn during the chain";
}
