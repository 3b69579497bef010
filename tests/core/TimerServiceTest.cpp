/*
 * Checks TimerService, which holds named timers, each with an interval, a one-shot flag and a
 * handler, and fires them on a virtual clock that moves only through advanceTo, setNow, fireNext
 * and runWhile. The tests cover the firing order of timers that fall due together, that enabling a
 * running timer keeps its due time, and that a handler may disable its own timer.
 */
#include "core/TimerService.h"

#include <gtest/gtest.h>

#include <string>

using namespace ravik;

TEST(TimerService, FiresDueTimersInOrderOnTheVirtualClock)
{
    TimerService t;
    std::string log;
    const auto fast = t.add("fast", 1, false, [&] { log += "f" + std::to_string(t.now()) + " "; });
    const auto once = t.add("once", 3, true, [&] { log += "o" + std::to_string(t.now()) + " "; });
    t.setEnabled(once, true);
    t.setEnabled(fast, true);
    t.advanceTo(4);
    // At 3 both are due: the one enabled first fires first.
    EXPECT_EQ(log, "f1 f2 o3 f3 f4 ");
    EXPECT_FALSE(t.enabled(once)) << "a one-shot timer disables itself";
    EXPECT_EQ(t.now(), 4);
}

TEST(TimerService, EnablingAnEnabledTimerDoesNotRestartIt)
{
    TimerService t;
    int fired = 0;
    const auto id = t.add("t", 10, true, [&] { ++fired; });
    t.setEnabled(id, true);
    t.advanceTo(6);
    t.setEnabled(id, true);
    EXPECT_EQ(t.nextDue(), 10);
    t.setEnabled(id, false);
    // Disabling and then enabling restarts the count at now, which is 6, so the timer falls due at
    // 6 + 10 = 16.
    t.setEnabled(id, true);
    EXPECT_EQ(t.nextDue(), 16) << "re-enabling a stopped timer counts from now";
    t.advanceTo(15);
    EXPECT_EQ(fired, 0);
    t.advanceTo(16);
    EXPECT_EQ(fired, 1);
}

TEST(TimerService, HandlersMayStopTheirTimerAndRealTimeSkipsMissedTicks)
{
    TimerService t;
    int ticks = 0;
    TimerService::Id id = -1;
    id = t.add("run", 1, false, [&] {
        if (++ticks == 3)
            t.setEnabled(id, false);
    });
    t.setEnabled(id, true);
    // runWhile keeps firing while the condition holds. It returns true here because the handler
    // disables the timer on its third tick, well before the limit of 100.
    EXPECT_TRUE(t.runWhile([&] { return t.enabled(id); }, 100));
    EXPECT_EQ(ticks, 3);

    // After a long pause the clock jumps; a periodic timer fires once, not once per missed interval.
    t.setEnabled(id, true);
    ticks = 0;
    t.setNow(500);
    EXPECT_TRUE(t.fireNext(500));
    EXPECT_EQ(t.nextDue(), 501);
    EXPECT_FALSE(t.runWhile([] { return true; }, 502)) << "stops at its limit of virtual time";
}
