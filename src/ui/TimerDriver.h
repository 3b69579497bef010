#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "core/TimerService.h"

namespace ravik::ui {

/// Backs the core's timer service with one single-shot QTimer set to the earliest due timer.
/// The service follows real time: before timers fire, and before every user event reaches the
/// core, its clock is moved to the real elapsed time, so periodic timers never pile up after a
/// modal dialog and a timer enabled now is due one interval from now.
///
/// While the fast-forward condition holds (an estimation and the replays and runs that lead to
/// it), the service's clock does not wait for a due timer but jumps to it: the timers fire back
/// to back, in the order of their due times as on the command line's virtual clock, in slices of
/// at most `SliceMs` of real time. After each slice the window handles the events that came in (a
/// click on "Avbryt", say), so it never stays busy for a tenth of a second; it redraws at most
/// every `RedrawMs` meanwhile (`MainWindow::dispatch`), since a redraw costs a third of a slice.
/// The jumps are kept as an offset to real time, so the service's clock never runs backwards.
class TimerDriver : public QObject
{
    Q_OBJECT
public:
    /// `dispatch` runs the firing as any event: guarded, never inside another core call (it
    /// reports false when a core call is in progress, and the driver tries again after it).
    TimerDriver(ravik::TimerService& timers, std::function<bool(const std::function<void()>&)> dispatch,
                QObject* parent = nullptr);

    /// Moves the service's clock to the real elapsed time.
    void syncClock();
    /// Arms the QTimer for the earliest enabled timer (stops it when none is); while the
    /// fast-forward condition holds, the next slice runs as soon as the events are handled.
    void schedule();
    /// The condition under which the timers fire back to back (none: always real time).
    void setFastForward(std::function<bool()> condition);
    /// Whether the timers fire back to back now.
    bool fastForward() const;

    /// The longest stretch of real time the timers fire back to back before events are handled:
    /// with the redraw that may follow, the window stays under a tenth of a second busy.
    static constexpr std::int64_t SliceMs = 40;
    /// The shortest time between two redraws while the timers fire back to back.
    static constexpr std::int64_t RedrawMs = 100;

private:
    void fire();
    /// Real elapsed time plus the time the clock has jumped ahead.
    std::int64_t now() const;

    ravik::TimerService& m_timers;
    std::function<bool(const std::function<void()>&)> m_dispatch;
    std::function<bool()> m_fastForward;
    QElapsedTimer m_clock;
    std::int64_t m_offset = 0;
    QTimer m_timer;
};

} // namespace ravik::ui
