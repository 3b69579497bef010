#pragma once

#include <QApplication>

#include <functional>
#include <string>

class QKeyEvent;

namespace ravik::ui {

/// The application object. It shows every key press to the main window before the widget it
/// is meant for, and its event delivery is the last net under every handler: a failure that
/// escapes an event handler of the toolkit reaches the program-wide error message instead of
/// ending the program.
class RavikApplication : public QApplication
{
public:
    RavikApplication(int& argc, char** argv);

    void setFailureHandler(std::function<void(const std::string&)> handler) { m_failure = std::move(handler); }
    /// Sees each key press once, before its receiver; true keeps it from the receiver.
    void setKeyPreview(std::function<bool(QObject* receiver, QKeyEvent* event)> preview)
    {
        m_keyPreview = std::move(preview);
    }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void(const std::string&)> m_failure;
    std::function<bool(QObject*, QKeyEvent*)> m_keyPreview;
};

} // namespace ravik::ui
