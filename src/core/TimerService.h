#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ravik {

/// Named timers on the interface thread, driven by a clock from outside. The GUI backs the
/// service with one QTimer set to the next due time; tests and ravik-cli advance a virtual
/// clock, which fires due timers in order, one handler at a time, as fast as the CPU allows.
///
/// Semantics follow the usual toolkit timer: enabling a timer that is already enabled changes
/// nothing; enabling a disabled one makes it due one interval later; a periodic timer is due
/// again one interval after it fired; a one-shot timer disables itself before its handler runs.
class TimerService
{
public:
    using Id = int;
    using Handler = std::function<void()>;

    /// Registers a timer, initially disabled. Returns its id.
    Id add(std::string name, std::int64_t intervalMs, bool oneShot, Handler handler);

    void setEnabled(Id id, bool enabled);
    /// Gives a registered timer its handler (a subsystem that arrives later wires its own).
    void setHandler(Id id, Handler handler);
    bool enabled(Id id) const;
    const std::string& name(Id id) const;
    Id find(const std::string& name) const;

    /// The virtual time in milliseconds.
    std::int64_t now() const { return m_now; }
    /// The due time of the earliest enabled timer, or -1 when none is enabled.
    std::int64_t nextDue() const;
    /// Fires the earliest due timer if it is due at or before `untilMs`, advancing the clock to
    /// its due time. Returns false when no timer was due.
    bool fireNext(std::int64_t untilMs);
    /// Moves the clock forward to `nowMs` without firing anything (the GUI's driver keeps the
    /// service on real time this way, so periodic timers never pile up after a modal dialog).
    void setNow(std::int64_t nowMs)
    {
        if (nowMs > m_now)
            m_now = nowMs;
    }
    /// Takes the clock and the schedule (enabled, due, order) of `other`, whose timers were
    /// registered in the same order; keeps this service's handlers. Returns false, changing
    /// nothing, when the two hold different timers.
    bool copyScheduleFrom(const TimerService& other);
    /// Fires every timer due up to `untilMs` in order, then sets the clock to `untilMs`.
    void advanceTo(std::int64_t untilMs);
    /// Fires due timers in order while `keepGoing()` is true and a timer is enabled, up to a
    /// limit of virtual time. Returns false if the limit was reached with `keepGoing()` still true.
    bool runWhile(const std::function<bool()>& keepGoing, std::int64_t limitMs);

private:
    struct Timer
    {
        std::string name;
        std::int64_t intervalMs = 0;
        bool oneShot = false;
        bool enabled = false;
        std::int64_t due = 0;
        std::uint64_t order = 0; // enabling order, to fire timers due at the same time in sequence
        Handler handler;
    };

    int earliest() const;

    std::vector<Timer> m_timers;
    std::int64_t m_now = 0;
    std::uint64_t m_enableCounter = 0;
};

} // namespace ravik
