#pragma once

#include <QDialog>

#include <functional>

#include "core/Host.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace ravik::ui {

/// The message window "Information": a word-wrapped text above a strip with the box
/// "Visa inte igen", the OK button and, for questions, the cancel button. It shows what the
/// core put into its content and reports the box's clicks at once.
class InfoDialog : public QDialog
{
    Q_OBJECT
public:
    InfoDialog(const ravik::InfoWindowContent& content, std::function<void(bool)> checkBoxClicked,
               QWidget* parent = nullptr);

    QLabel* text() const { return m_text; }
    QCheckBox* dontShowAgain() const { return m_check; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLabel* m_text;
    QLabel* m_number;
    QCheckBox* m_check;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace ravik::ui
