/*
 * A window owned by another widget, signalling closedByUser whenever its close event ends
 * accepted.
 */
#include "ui/ToolWindow.h"

#include <QCloseEvent>

namespace ravik::ui {

ToolWindow::ToolWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closedByUser();
}

} // namespace ravik::ui
