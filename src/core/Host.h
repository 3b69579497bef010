#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ravik {

/// The buttons of a question window.
enum class Answer { Ok, Cancel, Yes, No };

/// Everything that needs a person or the desktop: message and question windows, number entry,
/// file choice, the busy cursor and closing the program. The GUI implements it with Qt dialogs;
/// tests and ravik-cli use ScriptedHost, which records every message and answers from a script.
class Host
{
public:
    virtual ~Host() = default;

    /// A plain message box with an OK button, captioned `caption` ("Ravik" unless told).
    virtual void showMessage(const std::string& text, const std::string& caption) = 0;
    /// A question with the given buttons; returns the button pressed.
    virtual Answer ask(const std::string& text, const std::string& caption, const std::vector<Answer>& buttons) = 0;
    /// A number-entry dialog; returns nothing when the user cancels.
    virtual std::optional<std::string> enterText(const std::string& caption, const std::string& prompt,
                                                 const std::string& initial) = 0;
    /// File choice; returns nothing when the user cancels.
    virtual std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& folder,
                                                      const std::string& filter) = 0;
    virtual std::optional<std::string> chooseSaveFile(const std::string& title, const std::string& folder,
                                                      const std::string& filter, const std::string& defaultExt) = 0;
    virtual void setBusy(bool busy) = 0;
    /// Closes the main window, which ends the program.
    virtual void closeProgram() = 0;
};

/// A host without a person: records what would have been shown and answers from a script.
class ScriptedHost : public Host
{
public:
    struct Message
    {
        std::string text;
        std::string caption;
    };

    void showMessage(const std::string& text, const std::string& caption) override;
    Answer ask(const std::string& text, const std::string& caption, const std::vector<Answer>& buttons) override;
    std::optional<std::string> enterText(const std::string& caption, const std::string& prompt,
                                         const std::string& initial) override;
    std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& folder,
                                              const std::string& filter) override;
    std::optional<std::string> chooseSaveFile(const std::string& title, const std::string& folder,
                                              const std::string& filter, const std::string& defaultExt) override;
    void setBusy(bool busy) override { m_busy = busy; }
    void closeProgram() override { m_closed = true; }

    /// Queues the answers of the next questions, file choices and entries, in order. When the
    /// queue is empty a question gets its first button, a choice or entry a cancel.
    void queueAnswer(Answer a) { m_answers.push_back(a); }
    void queueText(std::optional<std::string> text) { m_texts.push_back(std::move(text)); }

    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<Message>& questions() const { return m_questions; }
    void clear() { m_messages.clear(); m_questions.clear(); }
    bool closed() const { return m_closed; }
    bool busy() const { return m_busy; }

private:
    std::optional<std::string> nextText();

    std::vector<Message> m_messages;
    std::vector<Message> m_questions;
    std::vector<Answer> m_answers;
    std::vector<std::optional<std::string>> m_texts;
    bool m_closed = false;
    bool m_busy = false;
};

} // namespace ravik
