#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

#include "core/TimerService.h"

namespace ravik::ui {

/// Backs the core's timer service with one single-shot QTimer set to the earliest due timer.
/// The service follows real time: before timers fire, and before every user event reaches the
/// core, its clock is moved to the real elapsed time, so periodic timers never pile up after a
/// modal dialog and a timer enabled now is due one interval from now.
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
    /// Arms the QTimer for the earliest enabled timer (stops it when none is).
    void schedule();

private:
    void fire();

    ravik::TimerService& m_timers;
    std::function<bool(const std::function<void()>&)> m_dispatch;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace ravik::ui
