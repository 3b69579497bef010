#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ravik {

/// The fixed help windows: "Hjälp" (menu and F1), "Hälsa och dödlighet" (page "Annan
/// dödlighet"), "Kvalitet" and "Ekosystemet" (page "Markanvändning").
enum class HelpWindowId : int { Hjalp, HalsaOchDodlighet, Kvalitet, Ekosystemet, Count };
constexpr int HelpWindowCount = static_cast<int>(HelpWindowId::Count);

/// One non-modal help window: read-only text filling the window, centred on the main window
/// when it is shown. `shown` grows with every request to show it, so the view brings a window
/// that is already open to the front.
struct HelpWindowState
{
    std::string caption;
    std::string text;
    int width = 600;
    int height = 480;
    bool visible = false;
    std::uint64_t shown = 0;
};

/// The about window "Om Ravik...": the folders in use, filled each time it is shown, and a short
/// description of the tool.
struct AboutWindowState
{
    std::string caption;
    std::string heading;
    std::string systemFolderLine; ///< "Systemfiler: " and the working folder
    std::string workFolderLine;   ///< "Arbetsfiler: " and the output folder
    std::string description;
    bool visible = false;
    std::uint64_t shown = 0;
};

struct HelpWindows
{
    HelpWindows();

    std::array<HelpWindowState, HelpWindowCount> windows;
    AboutWindowState about;

    HelpWindowState& operator[](HelpWindowId id) { return windows[static_cast<std::size_t>(id)]; }
    const HelpWindowState& operator[](HelpWindowId id) const { return windows[static_cast<std::size_t>(id)]; }
};

} // namespace ravik
