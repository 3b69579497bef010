// The recently opened area files in "Arkiv": newest first, each once, at most four, and a click
// opens the file.
#include "app/files/AreaFiles.h"
#include "app/files/RecentAreaFiles.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "support/AreaSession.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace ravik;

namespace {

const MenuId Entries[] = {MenuId::mnu_senaste1, MenuId::mnu_senaste2, MenuId::mnu_senaste3, MenuId::mnu_senaste4};

std::vector<std::string> shown(const Workspace& ws)
{
    std::vector<std::string> captions;
    for (MenuId id : Entries)
        if (ws.view.menuItem(id).visible)
            captions.push_back(ws.view.menuItem(id).caption);
    return captions;
}

} // namespace

TEST(RecentAreaFiles, ListsTheNewestFirstOnceAndAtMostFour)
{
    test::TestWorkspace t;
    t.firstStart();
    EXPECT_TRUE(shown(t.ws).empty()) << "nothing listed before a file is opened";
    const struct
    {
        std::vector<std::string> remembered;
        std::vector<std::string> captions;
    } cases[] = {
        {{"/a/Ydre.omr"}, {"1 Ydre.omr"}},
        {{"/a/Ydre.omr", "/b/Ydre.omr"}, {"1 Ydre.omr", "2 Ydre.omr"}},
        {{"/a/x.omr", "/a/y.omr", "/a/x.omr"}, {"1 x.omr", "2 y.omr"}},
        {{"/1.omr", "/2.omr", "/3.omr", "/4.omr", "/5.omr"}, {"1 5.omr", "2 4.omr", "3 3.omr", "4 2.omr"}},
        {{"/a/Jakt & Fiske.omr"}, {"1 Jakt && Fiske.omr"}},
    };
    for (const auto& c : cases) {
        SetRecentAreaFiles(t.ws, {});
        for (const std::string& path : c.remembered)
            RememberAreaFile(t.ws, path);
        EXPECT_EQ(shown(t.ws), c.captions);
    }
    SetRecentAreaFiles(t.ws, {"/k.omr", "", "/k.omr", "/l.omr"});
    EXPECT_EQ(t.ws.view.recentAreaFiles, (std::vector<std::string>{"/k.omr", "/l.omr"})) << "as kept, cleaned";
}

TEST(RecentAreaFiles, ASavedAreaIsListedAndAClickOpensIt)
{
    test::AreaSession original;
    original.choose();
    original.runTimers();
    const std::string path = original.t.dir.folder() + "Testområdet.omr";
    ASSERT_TRUE(SaveAreaFileOf(original.ws(), path));
    EXPECT_EQ(shown(original.ws()), (std::vector<std::string>{"1 Testområdet.omr"}));

    test::TestWorkspace other;
    other.firstStart();
    other.ws.infoFlags.fill(0);
    SetRecentAreaFiles(other.ws, {path, other.dir.folder() + "saknas.omr"});
    ASSERT_FALSE(other.ws.model.AreaLoaded);
    MenuClick(other.ws, MenuId::mnu_senaste1);
    EXPECT_TRUE(other.ws.model.AreaLoaded);
    EXPECT_EQ(other.ws.area.AreaHeader.AreaName, "Testområdet");
    EXPECT_EQ(other.ws.view.recentAreaFiles.front(), path);

    // A listed file that is gone says so, leaves the list and the session as it was.
    other.host.clear();
    MenuClick(other.ws, MenuId::mnu_senaste2);
    ASSERT_EQ(other.host.messages().size(), 1u);
    EXPECT_EQ(other.host.messages()[0].text, "Områdesfilen finns inte längre: " + other.dir.folder() + "saknas.omr");
    EXPECT_EQ(other.ws.view.recentAreaFiles, (std::vector<std::string>{path}));
    EXPECT_EQ(other.ws.area.AreaHeader.AreaName, "Testområdet");
}
