/*
 * Tests the guidance shown around the program: the welcome a second after start-up, each model
 * page's introduction, the reminder on leaving a changed page, the help and about windows, and the
 * stored message texts. Each test drives the workspace through the entry points the window uses
 * (FormCreate, FormShow, SelectModelPage, ButtonClick, MenuClick, FormKeyDown) and reads back what
 * the scripted host recorded. Whether a numbered message may appear is kept in the workspace's
 * infoFlags, where 1 lets it show and 0 silences it. A tick in a message's box writes the flags to
 * the folder given at start, so a later start in that folder reads them back.
 */
#include "app/model/BarEditors.h"
#include "app/session/FormShow.h"
#include "app/view/Guidance.h"
#include "app/model/PredatorChart.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "storage/InfoFlags.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace ravik;
using ravik::test::TestWorkspace;

namespace {

// Points the program, documents and app-data folders at one folder, so a start reads and writes
// only there, and a second workspace started in the same folder finds the files the first one
// wrote.
FolderEnvironment environmentIn(const std::string& folder)
{
    FolderEnvironment env;
    env.programFolder = folder;
    env.documentsFolder = folder;
    env.appDataFolder = folder;
    return env;
}

// The program's start as the window runs it, in `folder`.
void startProgram(Workspace& ws, const std::string& folder)
{
    FormCreate(ws);
    FormShow(ws, environmentIn(folder), "1.0.0.1");
    // A fatal assertion inside a void helper returns only from the helper, so a caller's test goes
    // on after a failed settle unless gtest's fatal-failure check is used.
    ASSERT_TRUE(ws.runUntilSettled());
}

// Characters, not bytes, of a UTF-8 text.
std::size_t characters(const std::string& s)
{
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each multi-byte
    // letter counts once: "ä" is 0xC3 0xA4, and only 0xC3 adds one.
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Message numbers of every recorded info window, in the order shown, so a test compares the whole
// sequence at once; an unnumbered window gives 0.
std::vector<int> numbers(const ScriptedHost& host)
{
    std::vector<int> n;
    for (const InfoWindowContent& c : host.infoWindows())
        n.push_back(c.number);
    return n;
}

class Guidance : public ::testing::Test
{
protected:
    Guidance()
    {
        t.firstStart();
        mnu_avanceratClick(t.ws); // every model page has its tab
        // Drops the windows recorded during set-up, so each test's numbers begin empty.
        t.host.clear();
    }

    Workspace& ws() { return t.ws; }
    TestWorkspace t;
};

} // namespace

TEST(GuidanceStart, WelcomeComesOneSecondAfterStartUp)
{
    TestWorkspace t;
    startProgram(t.ws, t.dir.folder());
    const std::int64_t started = t.ws.timers.now();
    EXPECT_TRUE(t.host.infoWindows().empty());
    // Nothing at 500 ms but the welcome by 1100 ms places its delay between those two times.
    t.ws.timers.advanceTo(started + 500);
    EXPECT_TRUE(t.host.infoWindows().empty());
    t.ws.timers.advanceTo(started + 1100);
    ASSERT_FALSE(t.host.infoWindows().empty());
    const InfoWindowContent& c = t.host.infoWindows()[0];
    EXPECT_EQ(c.number, 1);
    EXPECT_TRUE(c.checkBoxVisible);
    EXPECT_EQ(c.okCaption, "OK");
    EXPECT_EQ(c.text.rfind("Välkommen till Ravik AI vadaziulator \r\n\r\nDu kan antingen", 0), 0u);
}

TEST(GuidanceStart, DontShowAgainHoldsAfterARestart)
{
    TestWorkspace first;
    startProgram(first.ws, first.dir.folder());
    // The next window shown reports its box as ticked, which silences the welcome, message 1, and
    // writes the flags.
    first.host.queueTickDontShowAgain();
    first.ws.timers.advanceTo(first.ws.timers.now() + 1100);
    ASSERT_EQ(numbers(first.host), (std::vector<int>{1}));

    // The next start reads "Info.vrx" from the same folder.
    ScriptedHost host;
    FixedClock clock{Date{2026, 3, 2}};
    // A fresh workspace with its own host and clock, sharing only the folder, so anything it
    // remembers must come from the flags file.
    Workspace again{host, clock, 7};
    startProgram(again, first.dir.folder());
    // Five seconds is well past the welcome's delay, so an empty host shows that flag 1 was read
    // back as 0, while flag 11, never ticked, still holds 1.
    again.timers.advanceTo(again.timers.now() + 5000);
    EXPECT_TRUE(host.infoWindows().empty());
    EXPECT_EQ(again.infoFlags[1], 0);
    EXPECT_EQ(again.infoFlags[11], 1);
}

// Each case selects one page with AreaLoaded set as given and expects the listed message numbers:
// AnnanDodlighet speaks (13) only with an area loaded, and Rovdjur never does.
TEST_F(Guidance, EachModelPageIntroducesItself)
{
    const struct
    {
        ModelPage page;
        bool areaLoaded;
        std::vector<int> shown;
    } cases[] = {
        {ModelPage::Markanvandning, false, {10}},  {ModelPage::Reproduktion, false, {11}},
        {ModelPage::Slaktvikt, false, {12}},       {ModelPage::AnnanDodlighet, false, {}},
        {ModelPage::AnnanDodlighet, true, {13}},   {ModelPage::Rovdjur, false, {}},
    };
    for (const auto& c : cases) {
        ws().model.AreaLoaded = c.areaLoaded;
        t.host.clear();
        SelectModelPage(ws(), c.page);
        // The page caption in the failure text tells which case failed.
        EXPECT_EQ(numbers(t.host), c.shown) << ws().view.page(c.page).caption;
        // Each case returns to Jaga, so every case selects its page coming from the same page.
        SelectModelPage(ws(), ModelPage::Jaga);
    }
}

TEST_F(Guidance, ASilencedPageMessageStaysSilent)
{
    // The tick silences 11 on its first showing; coming back to the page shows nothing more, and
    // the flags file read from disk already holds 0.
    t.host.queueTickDontShowAgain();
    SelectModelPage(ws(), ModelPage::Reproduktion);
    SelectModelPage(ws(), ModelPage::Jaga);
    SelectModelPage(ws(), ModelPage::Reproduktion);
    EXPECT_EQ(numbers(t.host), (std::vector<int>{11}));
    EXPECT_EQ(LoadInfoFlags(ws().paths)[11], 0);

    // Not over a message window that is already showing.
    t.host.clear();
    // Marks a message window as already open; Markanvandning, which otherwise shows 10, then shows
    // nothing.
    ws().view.infoWindow.showing = true;
    SelectModelPage(ws(), ModelPage::Markanvandning);
    EXPECT_TRUE(t.host.infoWindows().empty());
}

TEST_F(Guidance, LeavingAChangedPageAsksForANewEstimateOnce)
{
    // Flags 10 to 12 are set to 0, so the page introductions never show and the recorded numbers
    // hold only the leaving messages 8 and 9.
    for (int n = 8; n <= 12; ++n)
        ws().infoFlags[static_cast<std::size_t>(n)] = n <= 9 ? 1 : 0; // only the leaving messages

    // Without a change nothing is said.
    SelectModelPage(ws(), ModelPage::Reproduktion);
    SelectModelPage(ws(), ModelPage::Jaga);
    EXPECT_TRUE(t.host.infoWindows().empty());

    SelectModelPage(ws(), ModelPage::Reproduktion);
    // A left click on fecundity bar 5 counts as a change; through the further page changes message
    // 8 is recorded exactly once, and ParametersChanged is cleared once it has been told.
    FecundityBarClick(ws(), 5, MouseButton::Left);
    SelectModelPage(ws(), ModelPage::Slaktvikt);
    SelectModelPage(ws(), ModelPage::Reproduktion);
    SelectModelPage(ws(), ModelPage::Jaga);
    ASSERT_EQ(numbers(t.host), (std::vector<int>{8}));
    EXPECT_EQ(t.host.infoWindows()[0].text,
              "Älgstammen behöver räknas om när reproduktionen ändras för att ge rätt värden.Klicka på knappen "
              "\"Beräkna älgstam\"");
    EXPECT_FALSE(ws().model.ParametersChanged);

    SelectModelPage(ws(), ModelPage::AnnanDodlighet);
    // A user change of the cow mortality control marks the page as changed; leaving it adds
    // message 9.
    ws().controls.userSet(ControlId::trk_kododlighet, 3);
    SelectModelPage(ws(), ModelPage::Jaga);
    EXPECT_EQ(numbers(t.host), (std::vector<int>{8, 9}));

    // A silenced message still counts the change as told.
    ws().infoFlags[9] = 0;
    // With 9 silenced, leaving after another change shows nothing new, yet ParametersChanged is
    // still cleared.
    SelectModelPage(ws(), ModelPage::AnnanDodlighet);
    ws().controls.userSet(ControlId::trk_kododlighet, 4);
    SelectModelPage(ws(), ModelPage::Jaga);
    EXPECT_FALSE(ws().model.ParametersChanged);
    EXPECT_EQ(numbers(t.host), (std::vector<int>{8, 9}));
}

TEST_F(Guidance, HelpButtonsOpenTheirWindows)
{
    const struct
    {
        WidgetId button;
        HelpWindowId window;
    } windows[] = {
        {WidgetId::btn_helpArealer, HelpWindowId::Ekosystemet},
        {WidgetId::btn_helpKvalitet, HelpWindowId::Kvalitet},
        {WidgetId::btn_helpHalsa, HelpWindowId::HalsaOchDodlighet},
    };
    for (const auto& c : windows) {
        ButtonClick(ws(), c.button);
        EXPECT_TRUE(ws().view.help[c.window].visible) << widgetName(c.button);
    }
    // F1 is reported as handled and opens the general help window.
    EXPECT_TRUE(FormKeyDown(ws(), Key::F1, false));
    const HelpWindowState& help = ws().view.help[HelpWindowId::Hjalp];
    EXPECT_TRUE(help.visible);
    EXPECT_EQ(help.caption, "Hjälp");
    EXPECT_EQ(help.width, 730);
    EXPECT_EQ(help.height, 537);
    EXPECT_EQ(help.text.rfind("Ravik är ett strategiskt och operativt planeringsverktyg för älgförvaltning", 0), 0u);
    MenuClick(ws(), MenuId::mnu_hjalp);
    // A second request counts as a second showing of the already open window.
    EXPECT_EQ(help.shown, 2u) << "a second request brings the open window forward";
    CloseHelpWindow(ws(), HelpWindowId::Hjalp);
    EXPECT_FALSE(help.visible);
    EXPECT_TRUE(t.host.infoWindows().empty()) << "help windows are not the message window";

    MenuClick(ws(), MenuId::mnu_om);
    const AboutWindowState& about = ws().view.help.about;
    EXPECT_TRUE(about.visible);
    EXPECT_EQ(about.caption, "Om Ravik...");
    // The about window's folder lines are built from the workspace's app-data and documents paths.
    EXPECT_EQ(about.systemFolderLine, "Systemfiler: " + ws().paths.Appdata);
    EXPECT_EQ(about.workFolderLine, "Arbetsfiler: " + ws().paths.MyDocs);
    EXPECT_EQ(about.description.rfind(" Utvecklingen av Ravik har pågått under många år.", 0), 0u);
}

TEST_F(Guidance, QuestionMarksWithMessagesShowTheirTexts)
{
    ButtonClick(ws(), WidgetId::btn_helpRovdjur);
    ButtonClick(ws(), WidgetId::btn_helpOmrade);
    // The area button was never enabled and no area is loaded, so only the predator text was
    // shown.
    ASSERT_EQ(t.host.infoWindows().size(), 1u) << "the area's help only with an area";
    EXPECT_EQ(t.host.infoWindows()[0].text,
              "Älgpredation av varg sker året runt. Sommartid sker 90 procent av predationen på kalv. Resten på "
              "vuxna. Vintertid är kalvpredationen 70 procent, resten är vuxna. Det finns än så länge ingen annan "
              "ålders eller könsdifferentiering.\r\n\r\nEndast vuxna björnar fäller älg och då endast älgkalvar "
              "under sommaren. Hela björnstammen ska anges i grafen. Ravik räknar sedan att hälften av björnstammen "
              "består av vuxna individer. ");
    // The predator help is shown unnumbered, so it has no box and cannot be silenced.
    EXPECT_FALSE(t.host.infoWindows()[0].checkBoxVisible);

    // An import enables the button and sets AreaLoaded.
    ws().model.AreaLoaded = true;
    ws().view.widget(WidgetId::btn_helpOmrade).enabled = true;
    ButtonClick(ws(), WidgetId::btn_helpOmrade);
    ASSERT_EQ(t.host.infoWindows().size(), 2u);
    EXPECT_EQ(t.host.infoWindows()[1].text,
              "När ett område har lästs in används den historiska avskjutningen för att skatta älgstammens "
              "utveckling. Justera sommarstam och reproduktion med knapparna så att de kommer så nära älgobsen som "
              "möjligt.  \r\n\r\nI övre högra hörnet visas ett R2 värde. Detta hjälper dig att hitta den högsta "
              "anpassningen. \r\n\r\nFör att justera tjurandel behöver man ändra värdet på annan dödlighet. Det "
              "gör du under fliken för dödlighet.\r\n\r\nNär alla tre kurvorna sammanfaller väl har du en god "
              "skattning av älgstammen.");
    // The area help is unnumbered too, so no tick can silence it.
    EXPECT_EQ(t.host.infoWindows()[1].number, 0);
}

TEST_F(Guidance, MessagesHaveTheirLengths)
{
    // Texts given by their length, beginning and end.
    const std::string& m11 = GuidanceText(11);
    // Counted in characters, not bytes, so the letters that take two bytes in UTF-8 count once.
    EXPECT_EQ(characters(m11), 524u + 4u);
    EXPECT_EQ(m11.rfind("Det samlas inte in någon statistik över hondjurens fekunditet, dvs reproduktion i olika "
                        "ålderklasser.",
                        0),
              0u);
    const std::string end = "Ravik är tillräckligt robust och klarar simulering med en generell kurva och ändå få "
                            "tillförlitliga resultat. \r\n\r\n";
    EXPECT_EQ(m11.substr(m11.size() - end.size()), end);
    EXPECT_EQ(characters(AreaHelpText), 493u);
    // Message 4 has no stored text.
    EXPECT_TRUE(GuidanceText(4).empty()) << "composed where it is shown";
}
