/*
 * Keeps timers in a vector indexed by their id, and since nothing is ever removed, ids stay valid.
 * earliest() scans the vector for the enabled timer with the smallest due time and breaks ties by
 * the order stamp taken from m_enableCounter. fireNext, advanceTo and runWhile move the virtual
 * clock only forward, either by firing timers or by jumping to a target time. copyScheduleFrom
 * lets a second service take over the same schedule while keeping its own handlers.
 */
#include "core/TimerService.h"

#include <stdexcept>

namespace ravik {

TimerService::Id TimerService::add(std::string name, std::int64_t intervalMs, bool oneShot, Handler handler)
{
    Timer t;
    t.name = std::move(name);
    t.intervalMs = intervalMs;
    t.oneShot = oneShot;
    t.handler = std::move(handler);
    m_timers.push_back(std::move(t));
    // The id is the timer's position in m_timers.
    return static_cast<Id>(m_timers.size() - 1);
}

void TimerService::setEnabled(Id id, bool enabled)
{
    // at() throws std::out_of_range for an id that add never returned.
    Timer& t = m_timers.at(static_cast<std::size_t>(id));
    // Enabling an enabled timer returns here, so its due time is not pushed back.
    if (t.enabled == enabled)
        return;
    t.enabled = enabled;
    if (enabled) {
        // Example: at m_now 1000 with interval 250 the timer becomes due at 1250. The fresh order
        // stamp puts it after every timer enabled earlier with the same due time.
        t.due = m_now + t.intervalMs;
        t.order = ++m_enableCounter;
    }
}

void TimerService::setHandler(Id id, Handler handler)
{
    m_timers.at(static_cast<std::size_t>(id)).handler = std::move(handler);
}

bool TimerService::enabled(Id id) const
{
    return m_timers.at(static_cast<std::size_t>(id)).enabled;
}

const std::string& TimerService::name(Id id) const
{
    return m_timers.at(static_cast<std::size_t>(id)).name;
}

TimerService::Id TimerService::find(const std::string& name) const
{
    for (std::size_t i = 0; i < m_timers.size(); ++i)
        if (m_timers[i].name == name)
            return static_cast<Id>(i);
    // An unknown name throws rather than returning an invalid id.
    throw std::out_of_range("unknown timer " + name);
}

int TimerService::earliest() const
{
    int best = -1;
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        const Timer& t = m_timers[i];
        if (!t.enabled)
            continue;
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const Timer& b = m_timers[static_cast<std::size_t>(best)];
        // Equal due times fire in order of enabling or last firing, not in order of registration.
        if (t.due < b.due || (t.due == b.due && t.order < b.order))
            best = static_cast<int>(i);
    }
    return best;
}

std::int64_t TimerService::nextDue() const
{
    const int i = earliest();
    // -1 doubles as "nothing enabled", so due times are assumed not to be negative.
    return i < 0 ? -1 : m_timers[static_cast<std::size_t>(i)].due;
}

bool TimerService::fireNext(std::int64_t untilMs)
{
    const int i = earliest();
    if (i < 0)
        return false;
    Timer& t = m_timers[static_cast<std::size_t>(i)];
    if (t.due > untilMs)
        return false;
    // A timer can be overdue, for example after setNow jumped ahead; the clock never goes back, so
    // it fires at the current time.
    if (t.due > m_now)
        m_now = t.due;
    if (t.oneShot) {
        t.enabled = false;
    } else {
        // Due again one interval after this firing; a handler that disables or re-enables
        // the timer overrides this.
        t.due = m_now + (t.intervalMs > 0 ? t.intervalMs : 1);
        t.order = ++m_enableCounter;
    }
    // Copy: the handler may add timers, which can move the vector.
    Handler h = t.handler;
    if (h)
        h();
    return true;
}

void TimerService::advanceTo(std::int64_t untilMs)
{
    // Each call fires one timer; handlers may enable others that are already due before untilMs,
    // and those fire in this same loop.
    while (fireNext(untilMs)) {
    }
    if (untilMs > m_now)
        m_now = untilMs;
}

bool TimerService::runWhile(const std::function<bool()>& keepGoing, std::int64_t limitMs)
{
    // Also returns false when no timer is enabled, because fireNext then fires nothing.
    while (keepGoing()) {
        if (!fireNext(limitMs))
            return false;
    }
    return true;
}

bool TimerService::copyScheduleFrom(const TimerService& other)
{
    // Both checks run before anything is written, so a mismatch leaves this service untouched.
    if (other.m_timers.size() != m_timers.size())
        return false;
    for (std::size_t i = 0; i < m_timers.size(); ++i)
        if (m_timers[i].name != other.m_timers[i].name)
            return false;
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        const Timer& from = other.m_timers[i];
        Timer& to = m_timers[i];
        to.intervalMs = from.intervalMs;
        to.oneShot = from.oneShot;
        to.enabled = from.enabled;
        to.due = from.due;
        to.order = from.order;
    }
    m_now = other.m_now;
    m_enableCounter = other.m_enableCounter;
    return true;
}

} // namespace ravik
