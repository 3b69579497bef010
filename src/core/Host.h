#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ravik {

/// The buttons of a question window.
enum class Answer { Ok, Cancel, Yes, No, Abort, Ignore };

/// What the message window "Information" shows: the core fills it (Visainfo, Visafraga) and the
/// host renders it as it stands.
struct InfoWindowContent
{
    std::string caption = "Information";
    std::string text;
    std::string okCaption = "OK";
    std::string cancelCaption;
    bool cancelVisible = false;
    /// The box "Visa inte igen", shown for numbered messages only.
    bool checkBoxVisible = false;
    /// The message number kept in the window's hidden label (0: an unnumbered message).
    int number = 0;
    /// A question: the text area is as wide as the window and as tall as its text.
    bool question = false;
};

/// An open or save file dialog: its title, the folder it opens in (empty: the platform's
/// default folder), the filter as "description|pattern" pairs separated by "|" (for example
/// "Områdesfil|*.omr"), the extension added to a name without one, and for a save dialog whether
/// it asks before an existing file is overwritten.
struct FileDialogRequest
{
    std::string title;
    std::string folder;
    std::string filter;
    std::string defaultExt;
    bool askOverwrite = false;
};

/// Everything that needs a person or the desktop: message and question windows, number entry,
/// file choice, the busy cursor and closing the program. The GUI implements it with Qt dialogs;
/// tests and ravik-cli use ScriptedHost, which records every message and answers from a script.
class Host
{
public:
    virtual ~Host() = default;

    /// A plain message box with an OK button, captioned `caption` ("Ravik" unless told).
    virtual void showMessage(const std::string& text, const std::string& caption) = 0;
    /// The same box with a warning icon, for a failure the person must act on (a damaged file).
    virtual void showWarning(const std::string& text, const std::string& caption) { showMessage(text, caption); }
    /// A question with the given buttons; returns the button pressed.
    virtual Answer ask(const std::string& text, const std::string& caption, const std::vector<Answer>& buttons) = 0;
    /// A number-entry dialog; returns nothing when the user cancels.
    virtual std::optional<std::string> enterText(const std::string& caption, const std::string& prompt,
                                                 const std::string& initial) = 0;
    /// File choice; returns nothing when the user cancels.
    virtual std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) = 0;
    virtual void setBusy(bool busy) = 0;
    /// Closes the main window, which ends the program.
    virtual void closeProgram() = 0;
    /// Shows the message window modally and waits until it is closed. `checkBoxClicked` runs
    /// at once whenever the person ticks or clears "Visa inte igen" (true: ticked). Returns
    /// true when the window was closed with its OK button, false for cancel or closing.
    virtual bool showInfoWindow(const InfoWindowContent& content,
                                const std::function<void(bool checked)>& checkBoxClicked) = 0;
};

/// A host without a person: records what would have been shown and answers from a script.
class ScriptedHost : public Host
{
public:
    struct Message
    {
        std::string text;
        std::string caption;
        bool warning = false; // shown with a warning icon
    };

    void showMessage(const std::string& text, const std::string& caption) override;
    /// Recorded among the messages, marked as a warning.
    void showWarning(const std::string& text, const std::string& caption) override;
    Answer ask(const std::string& text, const std::string& caption, const std::vector<Answer>& buttons) override;
    std::optional<std::string> enterText(const std::string& caption, const std::string& prompt,
                                         const std::string& initial) override;
    /// Records the dialog; the chosen file comes from the text queue (cancel when empty).
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override;
    void setBusy(bool busy) override { m_busy = busy; }
    void closeProgram() override { m_closed = true; }
    /// Records the window; the answer comes from the answer queue (Ok or Yes: true), true when
    /// the queue is empty. A queued tick of "Visa inte igen" is applied to a window that shows
    /// the box before it closes.
    bool showInfoWindow(const InfoWindowContent& content,
                        const std::function<void(bool checked)>& checkBoxClicked) override;

    /// Queues the answers of the next questions, file choices and entries, in order. When the
    /// queue is empty a question gets its first button, a choice or entry a cancel.
    void queueAnswer(Answer a) { m_answers.push_back(a); }
    void queueText(std::optional<std::string> text) { m_texts.push_back(std::move(text)); }
    /// The next message window that shows "Visa inte igen" gets the box ticked.
    void queueTickDontShowAgain() { ++m_pendingTicks; }

    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<Message>& questions() const { return m_questions; }
    const std::vector<InfoWindowContent>& infoWindows() const { return m_infoWindows; }
    /// The file dialogs shown, in order (`save`: a save dialog).
    struct FileDialog
    {
        FileDialogRequest request;
        bool save = false;
    };
    const std::vector<FileDialog>& fileDialogs() const { return m_fileDialogs; }
    void clear()
    {
        m_fileDialogs.clear();
        m_messages.clear();
        m_questions.clear();
        m_infoWindows.clear();
    }
    bool closed() const { return m_closed; }
    bool busy() const { return m_busy; }

private:
    std::optional<std::string> nextText();

    std::vector<Message> m_messages;
    std::vector<Message> m_questions;
    std::vector<InfoWindowContent> m_infoWindows;
    std::vector<FileDialog> m_fileDialogs;
    int m_pendingTicks = 0;
    std::vector<Answer> m_answers;
    std::vector<std::optional<std::string>> m_texts;
    bool m_closed = false;
    bool m_busy = false;
};

} // namespace ravik
