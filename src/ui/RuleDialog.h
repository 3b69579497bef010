#pragma once

#include <QDialog>

#include <functional>

#include "app/Workspace.h"

class QComboBox;
class QPushButton;

namespace ravik::ui {

/// The rule dialog "Ange regel": a modal window over the core's dialog state. It is shown while
/// the core holds it open, shows the two list selections the core holds, and forwards the
/// person's choices, "Spara" and closing to the core; the core decides when it closes.
class RuleDialog : public QDialog
{
    Q_OBJECT
public:
    /// `dispatch` runs a core call at the window's event boundary.
    RuleDialog(ravik::Workspace& ws, std::function<void(const std::function<void()>&)> dispatch,
               QWidget* parent = nullptr);

    /// Shows, updates or hides the dialog as the core's state says.
    void render();

    QComboBox* fromList() const { return m_from; }
    QComboBox* toList() const { return m_to; }
    QPushButton* saveButton() const { return m_save; }

public slots:
    /// Closing the window (its close button or Escape) closes it without saving.
    void reject() override;

private:
    ravik::Workspace& m_ws;
    std::function<void(const std::function<void()>&)> m_dispatch;
    QComboBox* m_from;
    QComboBox* m_to;
    QPushButton* m_save;
};

} // namespace ravik::ui
