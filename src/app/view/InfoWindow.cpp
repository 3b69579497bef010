/*
 * Shows the message window "Information" through the host and keeps the window's state in
 * `ws.view.infoWindow` while it is open. `Visainfo` and `Visafraga` only build the content;
 * `showWindow` puts it in place and blocks until the host returns. The host then calls
 * `chk_showClick` while the window shows, so the click can read the number of the message on
 * screen and store its show flag.
 */
#include "app/view/InfoWindow.h"
#include "app/state/Workspace.h"
#include "storage/InfoFlags.h"

#include <stdexcept>

namespace ravik {

namespace {

// Runs the window with `content` and keeps its state in the view while it shows, so handlers
// can tell that it is showing.
bool showWindow(Workspace& ws, const InfoWindowContent& content)
{
    InfoWindowState& w = ws.view.infoWindow;
    // The earlier state is restored both after a normal return and when the host throws. A window
    // opened from inside another one therefore hands the outer window its own content back.
    const InfoWindowState before = w;
    w.showing = true;
    w.content = content;
    w.checked = false;
    bool ok = false;
    try {
        ok = ws.host.showInfoWindow(content, [&ws](bool checked) { chk_showClick(ws, checked); });
    } catch (...) {
        w = before;
        throw;
    }
    w = before;
    return ok;
}

} // namespace

void Visainfo(Workspace& ws, const std::string& text, const std::string& buttonCaption, int number)
{
    InfoWindowContent c;
    c.text = text;
    c.okCaption = buttonCaption;
    c.cancelVisible = false;
    c.checkBoxVisible = number != 0;
    c.number = number;
    showWindow(ws, c);
}

bool Visafraga(Workspace& ws, const std::string& question, const std::string& okCaption,
               const std::string& cancelCaption)
{
    InfoWindowContent c;
    c.text = question;
    c.okCaption = okCaption;
    c.cancelCaption = cancelCaption;
    c.cancelVisible = true;
    c.checkBoxVisible = false;
    c.question = true;
    return showWindow(ws, c);
}

void chk_showClick(Workspace& ws, bool checked)
{
    InfoWindowState& w = ws.view.infoWindow;
    w.checked = checked;
    if (!checked)
        return;
    const int k = w.content.number;
    // Number 0 and numbers outside the flag table are never written, so ticking the box on them
    // only records `checked`.
    if (k <= 0 || k >= static_cast<int>(InfoFlagCount))
        return;
    ws.infoFlags[static_cast<std::size_t>(k)] = 0;
    if (!SaveInfoFlags(ws.paths, ws.infoFlags))
        throw std::runtime_error("Kan inte skriva till filen Info.vrx i mappen " + ws.paths.Appdata);
}

} // namespace ravik
