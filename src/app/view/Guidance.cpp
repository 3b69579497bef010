/*
 * Shows numbered guidance messages, gated by the info flags, and wires the help windows, the about
 * window and the welcome timer into the window's hooks. Messages come from a fixed table;
 * ShowGuidance shows one only if it has text and its flag is 1. ModelPageChanged decides which
 * messages a page switch brings. InstallGuidance must run once the workspace exists: every hook it
 * installs captures the workspace by reference.
 */
#include "app/view/Guidance.h"

#include "app/state/Workspace.h"
#include "app/view/InfoWindow.h"

#include <map>

namespace ravik {

namespace {

// CR LF twice: a blank line between paragraphs in the message texts.
const std::string Paragraph = "\r\n\r\n";

const std::map<int, std::string>& guidanceTexts()
{
    // Built on first use. Numbers without an entry (2 to 5, 7) have no text, so ShowGuidance
    // declines them.
    static const std::map<int, std::string> texts = {
        {1, "Välkommen till Ravik AI vadaziulator " + Paragraph +
                "Du kan antingen starta en fiktiv älgstam genom att klicka på pil höger eller ladda ner uppgifter "
                "från ett älgförvaltningsområde från menyn.  Ravik gör därefter en beräkning av älgstammens "
                "utveckling. Beräkningen utgår från inlästa uppgifter om älgstammen."},
        {6, "Historiska avskjutningsdata är slut. Om du är nöjd med prognosen fram tills nu kan du fortsätta "
            "simuleringen. Som förslag används föregående års värden på tilldelning. Du har dock möjlighet att "
            "justera tilldelning, kalvandel m.m. Även avskjutningregler kan nu användas. " +
                Paragraph + "Om kurvorna inte har en bra passning kan du prova att upprepa skattningen av älgstammen."},
        {8, "Älgstammen behöver räknas om när reproduktionen ändras för att ge rätt värden.Klicka på knappen "
            "\"Beräkna älgstam\""},
        {9, "Älgstammen behöver räknas om när dödligheten ändras för att ge rätt värden.Klicka på knappen "
            "\"Beräkna älgstam\""},
        {10, "I Ravik används landskapets markanvändning och då särskilt utvecklingen av foderproducerande "
             "ungskog. Som avancerad användare kan vissa parametrar justeras vilket kommer att få en effekt på "
             "täthetsberoende egenskaper. Man bör inte gå in och ändra alls här om man inte vet vad man gör." +
                 Paragraph},
        {11, "Det samlas inte in någon statistik över hondjurens fekunditet, dvs reproduktion i olika "
             "ålderklasser. Ravik använder därför en generell kurva för hur många kalvar en ko i varje ålder kan "
             "få. Kurvan stiger de första åren, är som högst hos medelålders kor och sjunker sedan hos de äldsta. "
             "Hur många kalvar som faktiskt föds beror också på fodret: när älgtätheten närmar sig områdets "
             "bärkraft sjunker reproduktionen. Ravik är tillräckligt robust och klarar simulering med en generell "
             "kurva och ändå få tillförlitliga resultat. " +
                 Paragraph},
        {12, "Statistik över slaktvikt läses in i Ravik då ett nytt område väljs.Det går att justera slaktvikter. "
             "De ändras dock om ett nytt område läses in."},
        {13, "Statistiken för annan dödlighet är generellt bristfällig. Trafikdödade älgar laddas ner från databas "
             "i Ravik. För att modellen ska ge tillförlitliga värden behöver man också beakta annan dödlighet. När "
             "dödligheten har justerats behöver en kalibrering ske genom att klicka på knappen \"Skatta älgstam\"." +
                 Paragraph},
    };
    return texts;
}

bool flagSet(const Workspace& ws, int number)
{
    // Zero, negative and out-of-range numbers are never set, and only the value exactly 1 counts
    // as set.
    return number > 0 && static_cast<std::size_t>(number) < ws.infoFlags.size() &&
           ws.infoFlags[static_cast<std::size_t>(number)] == 1;
}

// The message that introduces a model page, 0 for none.
int pageMessage(const Workspace& ws, ModelPage page)
{
    // Only the four pages below introduce themselves; every other page gives 0, which shows
    // nothing.
    switch (page) {
    case ModelPage::Markanvandning:
        return 10;
    case ModelPage::Reproduktion:
        return 11;
    case ModelPage::Slaktvikt:
        return 12;
    case ModelPage::AnnanDodlighet:
        // Only an area's statistics bring the traffic kills the message speaks of.
        return ws.model.AreaLoaded ? 13 : 0;
    default:
        return 0;
    }
}

} // namespace

// Shown through AreaHelpClick with number 0, so the info flags never suppress it.
const std::string AreaHelpText =
    "När ett område har lästs in används den historiska avskjutningen för att skatta älgstammens utveckling. "
    "Justera sommarstam och reproduktion med knapparna så att de kommer så nära älgobsen som möjligt.  " +
    Paragraph + "I övre högra hörnet visas ett R2 värde. Detta hjälper dig att hitta den högsta anpassningen. " +
    Paragraph +
    "För att justera tjurandel behöver man ändra värdet på annan dödlighet. Det gör du under fliken för dödlighet." +
    Paragraph + "När alla tre kurvorna sammanfaller väl har du en god skattning av älgstammen.";

const std::string& GuidanceText(int number)
{
    // Unknown numbers get a reference to this static empty string, which stays valid for the
    // caller.
    static const std::string none;
    const auto& texts = guidanceTexts();
    const auto it = texts.find(number);
    return it == texts.end() ? none : it->second;
}

bool ShowGuidance(Workspace& ws, int number)
{
    const std::string& text = GuidanceText(number);
    // False means nothing was shown, either because the number has no text or because its flag is
    // not 1.
    if (text.empty() || !flagSet(ws, number))
        return false;
    Visainfo(ws, text, "OK", number);
    return true;
}

void WelcomeTimerFired(Workspace& ws)
{
    ShowGuidance(ws, 1);
}

void ModelPageChanged(Workspace& ws, ModelPage from, ModelPage to)
{
    ModelState& m = ws.model;
    // Leaving the reproduction or mortality page with changed parameters brings message 8 or 9.
    // Moving, say, from Reproduktion to Slaktvikt after a change clears the flag, may show 8, and
    // then offers 12.
    if ((from == ModelPage::Reproduktion || from == ModelPage::AnnanDodlighet) && m.ParametersChanged) {
        // Told once per change: the flag is cleared whether or not the message may show.
        m.ParametersChanged = false;
        ShowGuidance(ws, from == ModelPage::Reproduktion ? 8 : 9);
    }
    const int message = pageMessage(ws, to);
    // The showing flag is read after the leaving message has had its chance, and the page's
    // message is skipped while the info window is showing.
    if (message != 0 && !ws.view.infoWindow.showing)
        ShowGuidance(ws, message);
}

void ShowHelpWindow(Workspace& ws, HelpWindowId id)
{
    // `shown` counts every request, including ones made while the window is already visible.
    HelpWindowState& w = ws.view.help[id];
    w.visible = true;
    ++w.shown;
}

void CloseHelpWindow(Workspace& ws, HelpWindowId id)
{
    ws.view.help[id].visible = false;
}

void ShowAboutWindow(Workspace& ws)
{
    AboutWindowState& a = ws.view.help.about;
    // The folder lines are rebuilt on every opening, so they follow the current paths.
    a.systemFolderLine = "Systemfiler: " + ws.paths.Appdata;
    a.workFolderLine = "Arbetsfiler: " + ws.paths.MyDocs;
    a.visible = true;
    ++a.shown;
}

void CloseAboutWindow(Workspace& ws)
{
    ws.view.help.about.visible = false;
}

void AreaHelpClick(Workspace& ws)
{
    // Without an area the button does nothing; number 0 keeps the text from being gated by a flag.
    if (ws.model.AreaLoaded)
        Visainfo(ws, AreaHelpText, "OK", 0);
}

void InstallGuidance(Workspace& ws)
{
    // Each call adds another timer. The lambda captures the workspace by reference, so the
    // workspace must outlive the timer.
    const TimerService::Id welcome = ws.timers.add(WelcomeTimerName, 1000, true, [&ws] { WelcomeTimerFired(ws); });

    WindowHooks& hooks = ws.view.hooks;
    // The timer's id is captured by value, so the hook enables the same timer every time.
    hooks.startWelcomeTimer = [&ws, welcome] { ws.timers.setEnabled(welcome, true); };
    hooks.modelPageChanged = [&ws](ModelPage from, ModelPage to) { ModelPageChanged(ws, from, to); };
    hooks.showHelp = [&ws] { ShowHelpWindow(ws, HelpWindowId::Hjalp); };
    hooks.menuActions[static_cast<std::size_t>(MenuId::mnu_om)] = [&ws] { ShowAboutWindow(ws); };

    // Returns a reference into the button table, so assigning to it installs that widget's
    // handler.
    auto button = [&hooks](WidgetId id) -> std::function<void()>& {
        return hooks.buttonActions[static_cast<std::size_t>(id)];
    };
    button(WidgetId::btn_helpArealer) = [&ws] { ShowHelpWindow(ws, HelpWindowId::Ekosystemet); };
    button(WidgetId::btn_helpKvalitet) = [&ws] { ShowHelpWindow(ws, HelpWindowId::Kvalitet); };
    button(WidgetId::btn_helpHalsa) = [&ws] { ShowHelpWindow(ws, HelpWindowId::HalsaOchDodlighet); };
    // Mortality and predator help use the info window with number 0, not a help window, so no flag
    // hides them.
    button(WidgetId::btn_helpDodlighet) = [&ws] { Visainfo(ws, MortalityHelpText, "OK", 0); };
    button(WidgetId::btn_helpRovdjur) = [&ws] { Visainfo(ws, PredatorHelpText, "OK", 0); };
    button(WidgetId::btn_helpOmrade) = [&ws] { AreaHelpClick(ws); };
}

} // namespace ravik
