#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "app/state/HelpWindows.h"
#include "ui/ToolWindow.h"

class QLabel;
class QPlainTextEdit;

namespace ravik::ui {

/// The help windows ("Hjälp", "Hälsa och dödlighet", "Kvalitet", "Ekosystemet") and the about
/// window, shown, raised and hidden as the core's state says. Each shows centred on the main
/// window when it opens; closing one tells the core through `closed`.
class HelpWindowsView : public QObject
{
    Q_OBJECT
public:
    HelpWindowsView(QWidget* owner, std::function<void(ravik::HelpWindowId)> helpClosed,
                    std::function<void()> aboutClosed);

    void render(const ravik::HelpWindows& state);

    ToolWindow* window(ravik::HelpWindowId id) const { return m_windows[static_cast<std::size_t>(id)]; }
    QPlainTextEdit* text(ravik::HelpWindowId id) const { return m_texts[static_cast<std::size_t>(id)]; }
    ToolWindow* about() const { return m_about; }
    QLabel* aboutSystemFolder() const { return m_systemFolder; }
    QLabel* aboutWorkFolder() const { return m_workFolder; }

private:
    void showCentred(QWidget* w, int width, int height);

    QWidget* m_owner;
    std::array<ToolWindow*, ravik::HelpWindowCount> m_windows{};
    std::array<QPlainTextEdit*, ravik::HelpWindowCount> m_texts{};
    std::array<std::uint64_t, ravik::HelpWindowCount> m_shown{};
    ToolWindow* m_about = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_systemFolder = nullptr;
    QLabel* m_workFolder = nullptr;
    QPlainTextEdit* m_description = nullptr;
    std::uint64_t m_aboutShown = 0;
};

} // namespace ravik::ui
