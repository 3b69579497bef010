/*
 * Both helpers turn the Qt event loop in slices of at most 5 ms, so timers, posted events and
 * modal windows keep going while a test waits.
 */
#include "EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace ravik::ui::test {

bool waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace ravik::ui::test
