/*
 * Tests the season driver: SpeedButton1Click hunts one season per press, or the whole loaded
 * history in one press, SpeedButton2Click steps back one season from the state saved before it in
 * the season store, and btn_rensaClick resets the hunt. Each season is saved in the store under
 * Appdata and, with chk_save ticked, also as a line of a statistics file in MyDocs that grows and
 * shrinks with the seasons. Each test builds and first-starts its own TestWorkspace, and loadArea
 * fills an area history so that the history replay can be driven. Failures are checked through the
 * messages and info windows the host records.
 */
#include "app/seasons/SeasonDriver.h"
#include "app/seasons/SeasonStatistics.h"
#include "app/state/Workspace.h"
#include "core/Win1252.h"
#include "storage/BinaryFile.h"
#include "storage/YearData.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

using namespace ravik;
using ravik::test::TestWorkspace;

namespace {

// getline splits on LF only, so each line of a CR LF file keeps its trailing CR.
std::vector<std::string> fileLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string storePath(const TestWorkspace& t)
{
    return t.ws.paths.Appdata + SeasonStoreName;
}

// An area with `years` historical records from 2012 on, loaded and "Historiska data" ticked.
void loadArea(TestWorkspace& t, int years)
{
    Workspace& ws = t.ws;
    // Index 0 stays a blank record; records 1..years hold the years from 2012 on, with the same
    // numbers every year.
    ws.area.AreaYears.assign(static_cast<std::size_t>(years) + 1, TStatistics{});
    for (int i = 1; i <= years; ++i) {
        TStatistics& y = ws.area.AreaYears[static_cast<std::size_t>(i)];
        y.year = 2011 + i;
        y.tjur = 180;
        y.ko = 160;
        y.kalv = 300;
        y.totalt = 640;
        y.obs = 0.5;
        y.tjurobs = 0.35;
        y.reprod = 0.6;
        y.TrafikTjur = 1;
        y.TrafikHondjur = 2;
        y.TrafikKalv = 3;
    }
    ws.area.AreaHeader.YearsWithHarvest = years;
    ws.area.StartYearIndex = 1;
    ws.model.AreaLoaded = true;
    // controls.set ticks "Historiska data" with the area already marked loaded.
    ws.controls.set(ControlId::chk_stats, 1);
}

} // namespace

TEST(SeasonDriver, EachPressRunsOneSeasonSizedOnTheSeasonBefore)
{
    TestWorkspace t;
    t.firstStart();
    // The first press enters hunt mode with manual seasons, at season 1.
    SpeedButton1Click(t.ws);
    EXPECT_TRUE(t.ws.model.HuntMode);
    EXPECT_TRUE(t.ws.hunt.ManualSeasons);
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 1);
    const int firstChances = t.ws.hunt.ChanceNo;
    ASSERT_GT(firstChances, 0);

    SpeedButton1Click(t.ws);
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 2);
    // The second season's chances are 1.5 times those of the first, rounded with lround.
    EXPECT_EQ(t.ws.hunt.SeasonChances, std::lround(1.5 * firstChances));
    for (int s = 3; s <= 5; ++s) {
        SpeedButton1Click(t.ws);
        EXPECT_EQ(t.ws.hunt.SeasonIndex, s);
    }
    // After five seasons the store holds at least three season slots and one year record.
    EXPECT_GE(std::filesystem::file_size(storePath(t)), 3 * SeasonSlotSize + YearDataSize);
    EXPECT_TRUE(t.host.messages().empty());
    // The sex-ratio bar stays locked while hunting.
    EXPECT_FALSE(t.ws.view.control(ControlId::trk_sexratio).enabled);
}

TEST(SeasonDriver, ASeasonTooLargeToCountFailsInsteadOfWrapping)
{
    TestWorkspace t;
    t.firstStart();
    SpeedButton1Click(t.ws);
    ASSERT_EQ(t.ws.hunt.SeasonIndex, 1);
    // More opportunities than 32 bits hold.
    t.ws.hunt.ChancesPerAnimal = 1e12;
    const SeasonOutcome outcome = Huntayear(t.ws);
    EXPECT_TRUE(outcome.failed);
    ASSERT_EQ(t.host.messages().size(), 1u);
    EXPECT_EQ(t.host.messages()[0].text, "Ett fel uppstod under jakten. Avbryter.");
}

TEST(SeasonDriver, BackStepsRestoreTheSeasonBeforeAndTheSameGridBackup)
{
    TestWorkspace t;
    t.firstStart();
    for (int s = 0; s < 3; ++s)
        SpeedButton1Click(t.ws);
    // The GridBackup after season 3 is the one both back steps restore columns 1..7 from.
    const auto backup = t.ws.hunt.GridBackup;

    // The state saved before season 3 is that after season 2.
    TestWorkspace ref;
    ref.firstStart();
    SpeedButton1Click(ref.ws);
    SpeedButton1Click(ref.ws);

    SpeedButton2Click(t.ws);
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 2);
    EXPECT_EQ(t.ws.model.WinterTotal, ref.ws.model.WinterTotal);
    EXPECT_EQ(t.ws.model.HarvestTotal, ref.ws.model.HarvestTotal);
    EXPECT_TRUE(t.ws.hunt.ManualSeasons);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(t.ws.targets.TargetsGrid[static_cast<std::size_t>(c)], backup[static_cast<std::size_t>(c - 1)]);

    SpeedButton2Click(t.ws);
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 1);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(t.ws.targets.TargetsGrid[static_cast<std::size_t>(c)], backup[static_cast<std::size_t>(c - 1)]);

    SpeedButton2Click(t.ws); // nothing before season 1
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 1);
}

TEST(SeasonDriver, StatisticsFileFollowsTheSeasons)
{
    TestWorkspace t;
    t.firstStart();
    t.ws.controls.set(ControlId::chk_save, 1);
    const std::string path = t.ws.paths.MyDocs + StatisticsFileName;
    for (int s = 0; s < 4; ++s)
        SpeedButton1Click(t.ws);
    auto lines = fileLines(path);
    // Four seasons give the header and four data lines.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].back(), '\r') << "lines end in CR LF";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ';'), 23) << "24 fields in line " << i;
        EXPECT_EQ(lines[i].substr(0, 4), std::to_string(t.ws.CurrentYear + static_cast<int>(i) - 1)) << lines[i];
    }
    EXPECT_NE(lines[4].find(";0;0;0;0;"), std::string::npos) << "no observations without history";

    SpeedButton2Click(t.ws);
    EXPECT_EQ(fileLines(path).size(), 4u);
    SpeedButton2Click(t.ws);
    SpeedButton2Click(t.ws);
    lines = fileLines(path);
    ASSERT_EQ(lines.size(), 1u) << "back at season 1 the file holds the header alone";
    // The header is written in Windows-1252, so it is compared after utf8ToWin1252, with the CR
    // that fileLines keeps.
    EXPECT_EQ(lines[0], utf8ToWin1252(StatisticsHeader) + "\r");
}

TEST(SeasonDriver, ResetWithAScenarioLoadedAsksFirst)
{
    TestWorkspace t;
    t.firstStart();
    SpeedButton1Click(t.ws);
    SpeedButton1Click(t.ws);
    t.ws.ScenarioLoaded = true;
    // Cancel keeps the hunt, the season and the scenario as they were; Ok ends the hunt, unlocks
    // the sex-ratio bar, empties the page hint and lets the model run to its density goal of 8.0
    // again.
    t.host.queueAnswer(Answer::Cancel);
    btn_rensaClick(t.ws);
    EXPECT_TRUE(t.ws.model.HuntMode);
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 2);
    EXPECT_TRUE(t.ws.ScenarioLoaded);

    t.host.queueAnswer(Answer::Ok);
    btn_rensaClick(t.ws);
    EXPECT_FALSE(t.ws.model.HuntMode);
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 0);
    EXPECT_TRUE(t.ws.view.control(ControlId::trk_sexratio).enabled);
    EXPECT_TRUE(t.ws.view.page(ModelPage::Markanvandning).hint.empty());
    ASSERT_TRUE(t.ws.runUntilSettled());
    EXPECT_NEAR(t.ws.model.WinterDensity, 8.0, 0.05) << "the model runs freely again";
}

TEST(SeasonDriver, ACorruptSeasonStoreNeverHalfLoadsASeason)
{
    TestWorkspace t;
    t.firstStart();
    for (int s = 0; s < 3; ++s)
        SpeedButton1Click(t.ws);
    // Cut the store inside the slot the back step reads.
    std::filesystem::resize_file(storePath(t), SeasonSlotSize + 100);
    const double before = t.ws.model.WinterTotal;
    SpeedButton2Click(t.ws);
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 3);
    EXPECT_EQ(t.ws.model.WinterTotal, before);
    ASSERT_EQ(t.host.messages().size(), 1u);
    EXPECT_EQ(t.host.messages()[0].text, "Kan inte öppna fil på disk som används för att ladda in årsdata!");
}

TEST(SeasonDriver, AShotOutPopulationAsksBeforeResetting)
{
    for (Answer answer : {Answer::Cancel, Answer::Ok}) {
        TestWorkspace t;
        t.firstStart();
        SpeedButton1Click(t.ws);
        // All winter and summer ages and both cow-calf tables are zeroed, so the next press finds
        // no population left.
        t.ws.model.WinterFemales.fill(0);
        t.ws.model.WinterMales.fill(0);
        t.ws.model.SummerFemales.fill(0);
        t.ws.model.SummerMales.fill(0);
        t.ws.hunt.CowsOneCalf.fill(0);
        t.ws.hunt.CowsTwoCalves.fill(0);
        t.host.queueAnswer(answer);
        SpeedButton1Click(t.ws);
        ASSERT_FALSE(t.host.infoWindows().empty());
        EXPECT_EQ(t.host.infoWindows().back().text.rfind("Vinterstammen är bortskjuten.", 0), 0u);
        // Both answers show the info window first; Cancel keeps the hunt going while Ok resets it.
        EXPECT_EQ(t.ws.model.HuntMode, answer == Answer::Cancel);
    }
}

TEST(SeasonDriver, OnePressReplaysTheWholeHistory)
{
    TestWorkspace t;
    t.firstStart();
    loadArea(t, 6);
    // With the history ticked, one press runs all six historical seasons without manual stepping.
    SpeedButton1Click(t.ws);
    EXPECT_FALSE(t.ws.hunt.ManualSeasons);
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 6);
    // The last historical season took that year's real harvest as its target.
    EXPECT_EQ(t.ws.targets.TargetsGrid[6][0], "2017");

    SpeedButton1Click(t.ws);
    EXPECT_EQ(t.ws.hunt.SeasonIndex, 7) << "after the history, one season per press";

    SpeedButton2Click(t.ws);
    EXPECT_TRUE(t.ws.hunt.ManualSeasons) << "a back step ends the replay";
}

TEST(SeasonDriver, HistoricalDataBoxWarnsAndShowsTheAreaSeries)
{
    // Each row gives the state before the click and the warning expected, or none.
    const struct { bool areaLoaded; bool ticked; bool hunting; const char* warning; } cases[] = {
        {false, false, false, "Du måste först läsa in historiska data!"},
        {true, true, true, "Återställ innan du avaktiverar historiska data!"},
        {true, false, true, "Återställ innan du aktiverar historiska data!"},
        {true, false, false, nullptr},
    };
    for (const auto& c : cases) {
        TestWorkspace t;
        t.firstStart();
        t.ws.model.AreaLoaded = c.areaLoaded;
        t.ws.controls.set(ControlId::chk_stats, c.ticked ? 1 : 0);
        t.ws.model.HuntMode = c.hunting;
        // host.clear empties the recorded messages, so only the click's own are counted.
        t.host.clear();
        chk_statsMouseDown(t.ws);
        if (c.warning) {
            ASSERT_EQ(t.host.messages().size(), 1u);
            EXPECT_EQ(t.host.messages()[0].text, c.warning);
        } else {
            EXPECT_TRUE(t.host.messages().empty());
        }
    }

    TestWorkspace t;
    t.firstStart();
    t.ws.model.AreaLoaded = true;
    // userSet runs the box's handler: ticking shows area series 3 in Chart5 and disables
    // btn_jaktareal, and unticking undoes both.
    t.ws.controls.userSet(ControlId::chk_stats, 1);
    EXPECT_TRUE(t.ws.view.chart(ChartId::Chart5).series[3].active);
    EXPECT_FALSE(t.ws.view.widget(WidgetId::btn_jaktareal).enabled);
    t.ws.controls.userSet(ControlId::chk_stats, 0);
    EXPECT_FALSE(t.ws.view.chart(ChartId::Chart5).series[3].active);
    EXPECT_TRUE(t.ws.view.widget(WidgetId::btn_jaktareal).enabled);
}

TEST(SeasonDriver, TickingSparaStatistikNamesTheFolderOfAnExistingFile)
{
    TestWorkspace t;
    t.firstStart();
    t.ws.controls.userSet(ControlId::chk_save, 1);
    // With no statistics file yet, ticking shows nothing; once a file exists, ticking names MyDocs
    // in an info window and keeps the box ticked.
    EXPECT_TRUE(t.host.infoWindows().empty()) << "no file yet, no message";
    t.ws.controls.userSet(ControlId::chk_save, 0);

    std::ofstream(t.ws.paths.MyDocs + StatisticsFileName) << "x\r\n";
    t.ws.controls.userSet(ControlId::chk_save, 1);
    ASSERT_EQ(t.host.infoWindows().size(), 1u);
    EXPECT_EQ(t.host.infoWindows()[0].text, "Jaktstat.csv kommer att sparas i mappen: " + t.ws.paths.MyDocs);
    EXPECT_EQ(t.ws.controls[ControlId::chk_save], 1);
}

// A trial replay leaves out the texts that are only shown and stores no season, and hunts every
// season exactly as the window does: the same state, bit for bit, the same targets grid.
TEST(SeasonDriver, ATrialReplayHuntsAsTheWindowWithoutItsShownTextsOrStore)
{
    TestWorkspace shown, trial;
    // Both workspaces load the same six-year area, and only the trial one has trialReplay set.
    for (TestWorkspace* t : {&shown, &trial}) {
        t->firstStart();
        loadArea(*t, 6);
    }
    trial.ws.trialReplay = true;
    for (int press = 0; press < 3; ++press) {
        SpeedButton1Click(shown.ws);
        SpeedButton1Click(trial.ws);
        // The composed year data of both states must match byte for byte after every press.
        EXPECT_EQ(composeYearData(YearDataStateOf(shown.ws)), composeYearData(YearDataStateOf(trial.ws)))
            << "press " << press;
        EXPECT_EQ(shown.ws.targets.TargetsGrid, trial.ws.targets.TargetsGrid) << "press " << press;
    }
    // Three presses run the six historical seasons, then seasons 7 and 8.
    EXPECT_EQ(trial.ws.hunt.SeasonIndex, 8);
    EXPECT_FALSE(shown.ws.view.label(LabelId::LDensityreal).empty());
    // The trial leaves the shown density label empty, writes no season store and posts no message.
    EXPECT_TRUE(trial.ws.view.label(LabelId::LDensityreal).empty());
    EXPECT_TRUE(std::filesystem::exists(storePath(shown)));
    EXPECT_FALSE(std::filesystem::exists(storePath(trial)));
    EXPECT_TRUE(trial.host.messages().empty());
}
