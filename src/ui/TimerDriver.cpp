#include "ui/TimerDriver.h"

#include <algorithm>
#include <limits>

namespace ravik::ui {

TimerDriver::TimerDriver(ravik::TimerService& timers, std::function<bool(const std::function<void()>&)> dispatch,
                         QObject* parent)
    : QObject(parent), m_timers(timers), m_dispatch(std::move(dispatch))
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TimerDriver::fire);
}

std::int64_t TimerDriver::now() const
{
    return m_clock.elapsed() + m_offset;
}

bool TimerDriver::fastForward() const
{
    return m_fastForward && m_fastForward();
}

void TimerDriver::setFastForward(std::function<bool()> condition)
{
    m_fastForward = std::move(condition);
}

void TimerDriver::syncClock()
{
    m_timers.setNow(std::max(now(), m_timers.now()));
}

void TimerDriver::schedule()
{
    const std::int64_t due = m_timers.nextDue();
    if (due < 0) {
        m_timer.stop();
        return;
    }
    const std::int64_t wait =
        fastForward() ? 0 : std::clamp<std::int64_t>(due - now(), 0, std::numeric_limits<int>::max());
    m_timer.start(static_cast<int>(wait));
}

void TimerDriver::fire()
{
    // Fires every timer due by now, one handler at a time. While a core call is running (a
    // modal dialog inside a handler runs its own event loop) nothing fires: the dispatch
    // reschedules when that call ends.
    m_dispatch([this] {
        const std::int64_t sliceEnd = m_clock.elapsed() + SliceMs;
        std::int64_t current = std::max(now(), m_timers.now());
        m_timers.setNow(current);
        while (m_timers.fireNext(current)) {
        }
        // Fast forward: the clock jumps to each next due timer until the slice is used up.
        while (fastForward() && m_clock.elapsed() < sliceEnd) {
            const std::int64_t due = m_timers.nextDue();
            if (due < 0)
                break;
            if (due > current) {
                m_offset += due - current;
                current = due;
                m_timers.setNow(current);
            }
            if (!m_timers.fireNext(current))
                break;
            current = std::max(current, m_timers.now());
        }
    });
}

} // namespace ravik::ui
