/*
 * Tests Visainfo and Visafraga, which fill an InfoWindowContent, hand it to the host and act on
 * its answer. A numbered message shows a box; a tick clears that number's flag and writes the
 * flags file at once, while a message numbered 0 has no box and leaves the flags alone. A question
 * shows a cancel button and returns true only when the host answers OK. While the host shows the
 * window, view.infoWindow.showing is true, and it is false afterwards, even when writing the flags
 * throws.
 */
#include "app/view/InfoWindow.h"
#include "app/state/Workspace.h"
#include "storage/InfoFlags.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ravik;
using ravik::test::TestWorkspace;

namespace {

// A host that looks at the window state while the window shows.
class WatchingHost : public ScriptedHost
{
public:
    // Records the showing state at the moment the host is asked, before delegating, which is the
    // state any handler run from the window would see.
    bool showInfoWindow(const InfoWindowContent& content, const std::function<void(bool)>& clicked) override
    {
        seenShowing = ws && ws->view.infoWindow.showing;
        return ScriptedHost::showInfoWindow(content, clicked);
    }
    // Null until the test sets it; while null, seenShowing stays false.
    const Workspace* ws = nullptr;
    bool seenShowing = false;
};

} // namespace

TEST(InfoWindow, NumberedMessageCanBeSilencedForGood)
{
    TestWorkspace t;
    t.firstStart();
    t.host.queueTickDontShowAgain();
    Visainfo(t.ws, "Välkommen", "OK", 11);
    ASSERT_EQ(t.host.infoWindows().size(), 1u);
    const InfoWindowContent& c = t.host.infoWindows()[0];
    EXPECT_EQ(c.caption, "Information");
    EXPECT_EQ(c.text, "Välkommen");
    EXPECT_EQ(c.okCaption, "OK");
    EXPECT_TRUE(c.checkBoxVisible);
    EXPECT_FALSE(c.cancelVisible);
    EXPECT_EQ(c.number, 11);

    // Only the shown number's flag changes; its neighbour 10 keeps 1.
    EXPECT_EQ(t.ws.infoFlags[11], 0);
    EXPECT_EQ(t.ws.infoFlags[10], 1);
    EXPECT_EQ(LoadInfoFlags(t.ws.paths)[11], 0) << "written at once, kept after a restart";
    EXPECT_FALSE(t.ws.view.infoWindow.showing);
}

TEST(InfoWindow, UnnumberedMessageHasNoCheckBox)
{
    TestWorkspace t;
    t.firstStart();
    t.host.queueTickDontShowAgain();
    Visainfo(t.ws, "Text", "Stäng", 0);
    EXPECT_FALSE(t.host.infoWindows()[0].checkBoxVisible);
    // The queued tick has no effect on an unnumbered message, so every flag keeps its default.
    EXPECT_EQ(t.ws.infoFlags, defaultInfoFlags());
}

TEST(InfoWindow, QuestionIsYesOnlyForOk)
{
    TestWorkspace t;
    t.firstStart();
    // With no answer queued the scripted host answers OK, so the question returns true.
    EXPECT_TRUE(Visafraga(t.ws, "Fortsätta?", "Ja", "Nej"));
    t.host.queueAnswer(Answer::Cancel);
    EXPECT_FALSE(Visafraga(t.ws, "Fortsätta?", "Ja", "Nej"));
    // Index 1 is the second, cancelled question.
    const InfoWindowContent& c = t.host.infoWindows()[1];
    EXPECT_TRUE(c.question);
    EXPECT_TRUE(c.cancelVisible);
    EXPECT_FALSE(c.checkBoxVisible);
    EXPECT_EQ(c.okCaption, "Ja");
    EXPECT_EQ(c.cancelCaption, "Nej");
}

TEST(InfoWindow, HandlersSeeTheWindowShowing)
{
    WatchingHost host;
    FixedClock clock{Date{2026, 3, 1}};
    Workspace ws{host, clock};
    host.ws = &ws;
    Visainfo(ws, "Text", "OK", 0);
    EXPECT_TRUE(host.seenShowing);
    EXPECT_FALSE(ws.view.infoWindow.showing);
}

TEST(InfoWindow, FailureToWriteTheFlagsReachesTheErrorMessage)
{
    TestWorkspace t;
    t.firstStart();
    // An app-data folder under the test directory that the test never creates, so writing the
    // flags fails; the std::runtime_error leaves Visainfo, and showing is reset all the same.
    t.ws.paths.Appdata = t.dir.folder() + "saknas/";
    t.host.queueTickDontShowAgain();
    EXPECT_THROW(Visainfo(t.ws, "Text", "OK", 12), std::runtime_error);
    EXPECT_FALSE(t.ws.view.infoWindow.showing);
}
