#pragma once

#include <QDialog>

#include <functional>

#include "ui/PageWidgets.h"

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
    /// `state` is the dialog's state in the window state; `dispatch` runs a core call at the
    /// window's event boundary.
    RuleDialog(const ravik::RuleDialogState& state, Dispatch dispatch, QWidget* parent = nullptr);

    /// Shows, updates or hides the dialog as the core's state says.
    void render();

    QComboBox* fromList() const { return m_from; }
    QComboBox* toList() const { return m_to; }
    QPushButton* saveButton() const { return m_save; }

public slots:
    /// Closing the window (its close button or Escape) closes it without saving.
    void reject() override;

private:
    const ravik::RuleDialogState& m_state;
    Dispatch m_dispatch;
    QComboBox* m_from;
    QComboBox* m_to;
    QPushButton* m_save;
};

} // namespace ravik::ui
