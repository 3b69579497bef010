/*
 * Implements the core's host calls with Qt dialogs parented to the window given to setWindow:
 * message boxes, questions with Swedish button labels, text entry, open and save file dialogs, the
 * wait cursor, closing the program and the info window. Every entry point that opens a dialog
 * first calls beforeModal, so the window draws the core's current state before the dialog blocks.
 * The one exception is ask with no buttons, which opens nothing. Texts from the core pass through
 * q() before they are shown. The info window's check-box callback runs through m_guard when one is
 * set.
 */
#include "ui/QtHost.h"

#include "ui/InfoDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace ravik::ui {

namespace {

// Converts core text to a QString from UTF-8 and normalises line breaks, so "a\r\nb\rc" becomes
// "a\nb\nc". CR LF is replaced first so that it becomes one LF rather than two.
QString q(const std::string& s)
{
    QString t = QString::fromStdString(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// One row of the answer table: the core's answer, the standard button that stands for it, and the
// Swedish label put on that button.
struct ButtonText
{
    ravik::Answer answer;
    QMessageBox::StandardButton button;
    const char* text;
};

// Cancel and Abort both read "Avbryt" but stay separate standard buttons, so the clicked button
// still tells the two answers apart.
constexpr ButtonText Buttons[] = {
    {ravik::Answer::Ok, QMessageBox::Ok, "OK"},          {ravik::Answer::Cancel, QMessageBox::Cancel, "Avbryt"},
    {ravik::Answer::Yes, QMessageBox::Yes, "Ja"},        {ravik::Answer::No, QMessageBox::No, "Nej"},
    {ravik::Answer::Abort, QMessageBox::Abort, "Avbryt"}, {ravik::Answer::Ignore, QMessageBox::Ignore, "Ignorera"},
};

// Finds an answer's row by linear search. An answer missing from the table falls back to the first
// row, the OK button.
const ButtonText& buttonFor(ravik::Answer a)
{
    for (const ButtonText& b : Buttons)
        if (b.answer == a)
            return b;
    return Buttons[0];
}

} // namespace

// Does nothing when no render callback was set.
void QtHost::beforeModal() const
{
    if (m_beforeModal)
        m_beforeModal();
}

void QtHost::showMessage(const std::string& text, const std::string& caption)
{
    showBox(QMessageBox::Information, text, caption);
}

void QtHost::showWarning(const std::string& text, const std::string& caption)
{
    showBox(QMessageBox::Warning, text, caption);
}

// The box has only an OK button, whose label is set explicitly to "OK". exec() blocks until the
// box is closed.
void QtHost::showBox(int icon, const std::string& text, const std::string& caption)
{
    beforeModal();
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), q(caption), q(text), QMessageBox::Ok, m_window);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

ravik::Answer QtHost::ask(const std::string& text, const std::string& caption,
                          const std::vector<ravik::Answer>& buttons)
{
    // With no buttons, nothing is asked, beforeModal is not run, and the answer is Ok.
    if (buttons.empty())
        return ravik::Answer::Ok;
    beforeModal();
    // A question that offers Abort gets the warning icon; any other gets the question icon.
    const bool warning =
        std::find(buttons.begin(), buttons.end(), ravik::Answer::Abort) != buttons.end();
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, q(caption), q(text),
                    QMessageBox::NoButton, m_window);
    // Buttons are added in the caller's order, each with the Swedish label from the table.
    for (ravik::Answer a : buttons) {
        const ButtonText& b = buttonFor(a);
        box.addButton(b.button)->setText(QString::fromUtf8(b.text));
    }
    // Closing the window counts as the last button: "Ignorera" after an error (go on rather
    // than end the program), otherwise the cancelling answer.
    box.setEscapeButton(box.button(buttonFor(buttons.back()).button));
    // The first listed answer is the default button. For example, {Yes, No, Cancel} defaults to
    // "Ja", and Escape gives "Avbryt".
    box.setDefaultButton(buttonFor(buttons.front()).button);
    box.exec();
    // Maps the clicked button back to its answer by comparing it with each listed answer's
    // standard button. When nothing matches, the last answer is returned, the same one that Escape
    // gives.
    QAbstractButton* clicked = box.clickedButton();
    for (ravik::Answer a : buttons)
        if (clicked == box.button(buttonFor(a).button))
            return a;
    return buttons.back();
}

// Returns the entered text, or nothing when the dialog is cancelled or closed. The OK and Avbryt
// labels are set explicitly.
std::optional<std::string> QtHost::enterText(const std::string& caption, const std::string& prompt,
                                             const std::string& initial)
{
    beforeModal();
    QInputDialog dialog(m_window);
    dialog.setWindowTitle(q(caption));
    dialog.setLabelText(q(prompt));
    dialog.setTextValue(q(initial));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Avbryt"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().toStdString();
}

namespace {

// "Områdesfil|*.omr" (description and pattern pairs) as a Qt name filter: "Områdesfil (*.omr)".
QStringList nameFilters(const std::string& filter)
{
    // Parts are read two at a time, so an unpaired trailing description is dropped. Several
    // patterns separated by ';' are joined with spaces: "Text|*.txt;*.log" gives "Text (*.txt
    // *.log)".
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1].split(QLatin1Char(';')).join(QLatin1Char(' '))
                       + QLatin1Char(')');
    return filters;
}

} // namespace

// Saving accepts any file name; opening accepts only an existing file.
QFileDialog* QtHost::makeFileDialog(QWidget* parent, const ravik::FileDialogRequest& request, bool save)
{
    auto* dialog = new QFileDialog(parent, q(request.title), q(request.folder));
    dialog->setNameFilters(nameFilters(request.filter));
    dialog->setDefaultSuffix(q(request.defaultExt));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The overwrite confirmation is turned off unless the request asks for it.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.askOverwrite);
    // Labels the toolkit's Swedish catalogue leaves in English.
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Leta i:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Filnamn:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Filer av typen:"));
    dialog->setLabelText(QFileDialog::Accept, save ? QStringLiteral("Spara") : QStringLiteral("Öppna"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Avbryt"));
    return dialog;
}

std::optional<std::string> QtHost::chooseFile(const ravik::FileDialogRequest& request, bool save)
{
    beforeModal();
    // The heap-made dialog is owned by the unique_ptr and deleted on return. An accepted dialog
    // with no selected file counts as cancelled; otherwise only the first selected file is
    // returned.
    std::unique_ptr<QFileDialog> dialog(makeFileDialog(m_window, request, save));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().front().toStdString();
}

std::optional<std::string> QtHost::chooseOpenFile(const ravik::FileDialogRequest& request)
{
    return chooseFile(request, false);
}

std::optional<std::string> QtHost::chooseSaveFile(const ravik::FileDialogRequest& request)
{
    return chooseFile(request, true);
}

// Busy calls nest by count: each true pushes one wait cursor, and each false pops one only while
// the count is positive. So true, true, false leaves one wait cursor, and a stray false pops
// nothing.
void QtHost::setBusy(bool busy)
{
    if (busy) {
        ++m_busy;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0) {
        --m_busy;
        QApplication::restoreOverrideCursor();
    }
}

void QtHost::closeProgram()
{
    // The window is closed only if one was set.
    if (m_window)
        m_window->close();
    // Leaves every event loop, also a modal one the request came from.
    QCoreApplication::exit(0);
}

bool QtHost::showInfoWindow(const ravik::InfoWindowContent& content,
                            const std::function<void(bool checked)>& checkBoxClicked)
{
    // The callback is captured by value, so the caller's function object need not outlive this
    // call. When m_guard is set, the callback runs inside it.
    auto guarded = [this, checkBoxClicked](bool checked) {
        if (m_guard)
            m_guard([&] { checkBoxClicked(checked); });
        else
            checkBoxClicked(checked);
    };
    beforeModal();
    InfoDialog dialog(content, guarded, m_window);
    // True only when the info window is accepted; rejecting or closing it gives false.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ravik::ui
