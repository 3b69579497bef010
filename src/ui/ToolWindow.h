#pragma once

#include <QWidget>

namespace ravik::ui {

/// A non-modal window of the main window that reports when the person closes it.
class ToolWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ToolWindow(QWidget* owner);

signals:
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace ravik::ui
