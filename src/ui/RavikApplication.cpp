/*
 * Wraps QApplication's event delivery. Key presses go to the preview first, and an exception
 * escaping delivery goes to the failure handler, after which the event counts as not handled.
 */
#include "ui/RavikApplication.h"

#include <QKeyEvent>

#include <exception>

namespace ravik::ui {

RavikApplication::RavikApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool RavikApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        if (event->type() == QEvent::KeyPress && m_keyPreview && m_keyPreview(receiver, static_cast<QKeyEvent*>(event)))
            return true;
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (m_failure)
            m_failure(e.what());
    } catch (...) {
        if (m_failure)
            m_failure("Okänt fel");
    }
    return false;
}

} // namespace ravik::ui
