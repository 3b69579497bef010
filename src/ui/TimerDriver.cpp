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

void TimerDriver::syncClock()
{
    m_timers.setNow(m_clock.elapsed());
}

void TimerDriver::schedule()
{
    const std::int64_t due = m_timers.nextDue();
    if (due < 0) {
        m_timer.stop();
        return;
    }
    const std::int64_t wait = std::clamp<std::int64_t>(due - m_clock.elapsed(), 0, std::numeric_limits<int>::max());
    m_timer.start(static_cast<int>(wait));
}

void TimerDriver::fire()
{
    // Fires every timer due by now, one handler at a time. While a core call is running (a
    // modal dialog inside a handler runs its own event loop) nothing fires: the dispatch
    // reschedules when that call ends.
    m_dispatch([this] {
        const std::int64_t now = m_clock.elapsed();
        m_timers.setNow(now);
        while (m_timers.fireNext(now)) {
        }
    });
}

} // namespace ravik::ui
