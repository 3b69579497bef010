/*
 * Each call records what would have been shown and takes its reply from the front of one of two
 * queues. Answers serve questions and message windows; texts serve entries and file dialogs. A
 * test therefore queues its replies in the order the calls will happen.
 */
#include "core/Host.h"

namespace ravik {

void ScriptedHost::showMessage(const std::string& text, const std::string& caption)
{
    m_messages.push_back({text, caption});
}

void ScriptedHost::showWarning(const std::string& text, const std::string& caption)
{
    m_messages.push_back({text, caption, true});
}

Answer ScriptedHost::ask(const std::string& text, const std::string& caption, const std::vector<Answer>& buttons)
{
    m_questions.push_back({text, caption});
    if (!m_answers.empty()) {
        Answer a = m_answers.front();
        m_answers.erase(m_answers.begin());
        return a;
    }
    // An empty answer queue picks the first button offered, or Ok when none are.
    return buttons.empty() ? Answer::Ok : buttons.front();
}

std::optional<std::string> ScriptedHost::nextText()
{
    if (m_texts.empty())
        return std::nullopt;
    auto t = m_texts.front();
    m_texts.erase(m_texts.begin());
    return t;
}

std::optional<std::string> ScriptedHost::enterText(const std::string&, const std::string&, const std::string&)
{
    return nextText();
}

std::optional<std::string> ScriptedHost::chooseOpenFile(const FileDialogRequest& request)
{
    m_fileDialogs.push_back({request, false});
    return nextText();
}

std::optional<std::string> ScriptedHost::chooseSaveFile(const FileDialogRequest& request)
{
    m_fileDialogs.push_back({request, true});
    return nextText();
}

bool ScriptedHost::showInfoWindow(const InfoWindowContent& content,
                                  const std::function<void(bool checked)>& checkBoxClicked)
{
    m_infoWindows.push_back(content);
    // A queued tick is spent only on a window that shows the box, and its callback runs before the
    // window's answer is taken, as a person ticks it before closing.
    if (content.checkBoxVisible && m_pendingTicks > 0) {
        --m_pendingTicks;
        if (checkBoxClicked)
            checkBoxClicked(true);
    }
    if (m_answers.empty())
        return true;
    const Answer a = m_answers.front();
    m_answers.erase(m_answers.begin());
    return a == Answer::Ok || a == Answer::Yes;
}

} // namespace ravik
