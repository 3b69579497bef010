#pragma once

#include <functional>

#include "core/Host.h"

class QFileDialog;
class QWidget;

namespace ravik::ui {

/// The GUI's host: Qt message boxes captioned as the core asks (Swedish buttons), the message
/// window "Information", number entry, file dialogs, the wait cursor and closing the program.
class QtHost : public ravik::Host
{
public:
    /// `guard` runs a core call at an event boundary (catching what escapes it); the message
    /// window's check box goes through it.
    void setWindow(QWidget* window) { m_window = window; }
    void setGuard(std::function<void(const std::function<void()>&)> guard) { m_guard = std::move(guard); }
    /// Runs before every message window, question and dialog: the window draws the state the
    /// core has reached, so a message never stands over the previous area's labels and charts.
    void setBeforeModal(std::function<void()> render) { m_beforeModal = std::move(render); }

    void showMessage(const std::string& text, const std::string& caption) override;
    void showWarning(const std::string& text, const std::string& caption) override;
    ravik::Answer ask(const std::string& text, const std::string& caption,
                      const std::vector<ravik::Answer>& buttons) override;
    std::optional<std::string> enterText(const std::string& caption, const std::string& prompt,
                                         const std::string& initial) override;
    std::optional<std::string> chooseOpenFile(const ravik::FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const ravik::FileDialogRequest& request) override;
    void setBusy(bool busy) override;
    void closeProgram() override;
    bool showInfoWindow(const ravik::InfoWindowContent& content,
                        const std::function<void(bool checked)>& checkBoxClicked) override;

    /// The file dialog a request asks for (title, folder, name filters, default suffix, the
    /// overwrite question), not yet shown; the caller owns it. The screenshots use it too.
    static QFileDialog* makeFileDialog(QWidget* parent, const ravik::FileDialogRequest& request, bool save);

private:
    void beforeModal() const;
    /// A message box with an OK button and the icon `icon` (a QMessageBox::Icon).
    void showBox(int icon, const std::string& text, const std::string& caption);
    std::optional<std::string> chooseFile(const ravik::FileDialogRequest& request, bool save);

    QWidget* m_window = nullptr;
    std::function<void(const std::function<void()>&)> m_guard;
    std::function<void()> m_beforeModal;
    int m_busy = 0;
};

} // namespace ravik::ui
