/*
 * Tests area files, scenarios and the population export through whole sessions. An area is saved,
 * reopened in a fresh session and checked to replay and save again byte for byte the same.
 * PlainSession is a started session with no area, and AreaSession imports an area from a scripted
 * server. File dialogs take their answers from texts queued on the test host before the menu
 * click, and an empty queue acts as a cancelled dialog. Broken, short or missing files must leave
 * everything AreaView captures unchanged and report through host messages.
 */
#include "app/area/AreaImport.h"
#include "app/estimation/LikelihoodEstimation.h"
#include "app/estimation/LikelihoodStatus.h"
#include "app/estimation/LikelihoodView.h"
#include "app/files/AreaFiles.h"
#include "app/files/FileMenu.h"
#include "app/files/Scenarios.h"
#include "app/model/PredatorChart.h"
#include "app/seasons/SeasonDriver.h"
#include "app/seasons/TargetHandlers.h"
#include "app/session/WindowHandlers.h"
#include "app/state/Workspace.h"
#include "storage/FileBytes.h"
#include "storage/ScenarioFile.h"
#include "storage/StoredRanges.h"
#include "storage/SurveyFile.h"
#include "storage/YearData.h"
#include "support/AreaSession.h"
#include "support/LiveState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>

using namespace ravik;
using ravik::test::AreaSession;
using ravik::test::TestWorkspace;

namespace {

// Everything a person sees of an area and its replay.
struct AreaView
{
    // The year data as composeYearData serializes it, so any difference in the population state
    // shows up as unequal bytes.
    std::vector<std::uint8_t> state;
    std::vector<std::string> startYears;
    std::string areaLabel;
    // Points of the first series of Chart5, the replay line.
    std::vector<ChartPoint> replay;
    int season = 0;
    bool operator==(const AreaView&) const = default;

    // Takes everything at construction, so comparing two AreaView objects compares two moments of
    // a session with one defaulted equality.
    explicit AreaView(Workspace& ws)
        : state(composeYearData(YearDataStateOf(ws))), startYears(ws.area.StartYears),
          areaLabel(ws.view.label(LabelId::LOmrade)), replay(ws.view.chart(ChartId::Chart5).series[0].points),
          season(ws.hunt.SeasonIndex)
    {
    }
};

// Returns the index of the first byte where a and b differ, or a.size() when a is a prefix of b,
// which includes the case where they are equal. Comparing it with the size makes a failure report
// an offset instead of two whole vectors.
std::size_t firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

// A session after its first start, without an area and without guidance windows.
struct PlainSession
{
    TestWorkspace t;
    PlainSession()
    {
        // firstStart, then clearing the info flags and advancing the timers by 1500, takes the
        // session past its startup and guidance windows. fixedSeed lets two such sessions draw the
        // same random numbers.
        t.firstStart();
        t.ws.infoFlags.fill(0);
        t.ws.timers.advanceTo(t.ws.timers.now() + 1500);
        t.ws.fixedSeed = true;
        // As the window's first showing does.
        t.ws.view.menuItem(MenuId::mnu_oppnaomrade).enabled = true;
        // Drops the startup's messages and dialogs, so a test sees only those its own steps cause.
        t.host.clear();
    }
    Workspace& ws() { return t.ws; }
};

} // namespace

// A saved area reopened in a fresh session must come back with the same names, years and start
// year, and replay by itself. It must also save to the same bytes as a third session that opened a
// copy of it.
TEST(AreaFiles, AnAreaSavedAndOpenedAgainContinuesIdentically)
{
    AreaSession original;
    Workspace& a = original.ws();
    original.choose();
    original.runTimers();
    ASSERT_TRUE(a.model.HuntMode);

    const std::string folder = original.t.dir.folder() + "områden/";
    std::filesystem::create_directory(folder);
    const std::string path = folder + "Testområdet.omr";
    // The answer to the save dialog is queued before the click, and the host returns it as the
    // chosen path.
    original.t.host.queueText(path);
    MenuClick(a, MenuId::mnu_sparaomrade);
    ASSERT_EQ(original.t.host.fileDialogs().size(), 1u);
    const FileDialogRequest& save = original.t.host.fileDialogs()[0].request;
    EXPECT_TRUE(original.t.host.fileDialogs()[0].save);
    EXPECT_EQ(save.title, "Spara området till fil");
    EXPECT_EQ(save.folder, original.t.dir.folder()) << "the area folder starts as the output folder";
    EXPECT_EQ(save.filter, "Områdesfil|*.omr");
    EXPECT_EQ(save.defaultExt, "omr");
    EXPECT_TRUE(save.askOverwrite);
    // Saving makes the folder of the chosen file the next area folder.
    EXPECT_EQ(a.paths.Currentomr, folder);
    const std::vector<std::uint8_t> file = ravik::test::readBytes(path);
    const std::size_t n = a.model.Rov.Vargrevir.size();
    // The size has a fixed part, 13 year records of 208 bytes and 16 bytes per entry of Vargrevir,
    // so it follows the length of the predator record.
    EXPECT_EQ(file.size(), 5293 + 16 * n + 208 * 13u) << "twelve years and the unused record 0";
    // Record 2, the start year, holds the density slider divided by 10 and the capacity slider as
    // they stood when the area was saved.
    EXPECT_DOUBLE_EQ(a.area.AreaYears[2].StartDens, a.controls[ControlId::Trk_density] / 10.0);
    EXPECT_EQ(a.area.AreaYears[2].CC, a.controls[ControlId::Trk_barkraftovrig]);

    // Opening it in a session that never saw the server.
    PlainSession reopened;
    Workspace& b = reopened.ws();
    EXPECT_TRUE(MenuItemAvailable(b, MenuId::mnu_oppnaomrade));
    EXPECT_FALSE(MenuItemAvailable(b, MenuId::mnu_sparaomrade));
    // The open dialog starts in Currentomr, set here to the folder the area was saved in.
    b.paths.Currentomr = folder;
    reopened.t.host.queueText(path);
    MenuClick(b, MenuId::mnu_oppnaomrade);
    const FileDialogRequest& open = reopened.t.host.fileDialogs().at(0).request;
    EXPECT_EQ(open.title, "Hämta statistik för ett område");
    EXPECT_EQ(open.folder, folder);
    EXPECT_EQ(open.filter, "Områdesfil|*.omr");
    EXPECT_TRUE(reopened.t.host.messages().empty());
    EXPECT_TRUE(b.model.AreaLoaded);
    EXPECT_TRUE(MenuItemAvailable(b, MenuId::mnu_sparaomrade));
    EXPECT_EQ(b.view.label(LabelId::LOmrade), "Område: Testområdet, Stockholms län") << "the whole names, as before";
    EXPECT_EQ(b.area.StartYears.front(), "2013");
    EXPECT_EQ(b.area.StartYears.back(), "2023") << "every year with a harvest from the second on";
    EXPECT_EQ(b.controls[ControlId::Combo_Startyear], 0);
    // Combo entry 0 is record index 2, because record 0 is unused and the start years begin with
    // the second year that has a harvest.
    EXPECT_EQ(b.area.StartYearIndex, 2);
    EXPECT_FALSE(b.area.AreaFromFile);
    EXPECT_TRUE(b.view.areaPage.statisticsVisible);
    EXPECT_EQ(b.view.activeSecondPage, SecondPage::Omrade);
    EXPECT_FALSE(b.view.page(SecondPage::TeoriOchStrategi).tabVisible);
    EXPECT_TRUE(b.view.widget(WidgetId::btn_nykalib).enabled);
    const ChartState& predators = b.view.chart(ChartId::Chart10);
    ASSERT_EQ(predators.series[0].points.size(), n);
    EXPECT_EQ(predators.series[0].points.front().x, 2012) << "the predator record from the area's first year";
    EXPECT_EQ(predators.left.max, 10);
    EXPECT_TRUE(b.timers.enabled(b.replayTimer)) << "the replay starts by itself";
    EXPECT_EQ(b.paths.Currentomr, folder) << "opening does not move the area folder";
    EXPECT_TRUE(reopened.t.host.questions().empty());

    // Saved again at once, the file carries everything a session needs: another fresh session
    // opening the copy replays exactly as this one, and after the replay both save the same
    // bytes.
    const std::string copy = folder + "kopia.omr";
    // The copy is written before b's replay runs, so b and c replay from the same saved start.
    ASSERT_TRUE(SaveAreaFileOf(b, copy));
    PlainSession third;
    Workspace& c = third.ws();
    ASSERT_TRUE(OpenAreaFile(c, copy));
    // Runs both sessions' timers far enough for their replays to reach season 11.
    for (PlainSession* s : {&reopened, &third})
        s->t.ws.timers.advanceTo(s->t.ws.timers.now() + 3000);
    ASSERT_TRUE(b.model.HuntMode);
    EXPECT_EQ(b.hunt.SeasonIndex, 11);
    EXPECT_EQ(AreaView(c), AreaView(b));
    ASSERT_TRUE(SaveAreaFileOf(b, folder + "b.omr"));
    ASSERT_TRUE(SaveAreaFileOf(c, folder + "c.omr"));
    const std::vector<std::uint8_t> fromB = ravik::test::readBytes(folder + "b.omr");
    const std::vector<std::uint8_t> fromC = ravik::test::readBytes(folder + "c.omr");
    ASSERT_EQ(fromB.size(), file.size());
    // firstDifference equals the size only when every byte of the two files matches.
    EXPECT_EQ(firstDifference(fromB, fromC), fromB.size());
}

// Two broken files must each be refused with one warning and leave the session as it was and still
// able to hunt. A missing file is refused without any message.
TEST(AreaFiles, ABrokenAreaFileChangesNothing)
{
    // A file too short for its sizes, and a saved area of the right size whose population
    // block holds random bytes (numbers no population has).
    AreaSession area;
    area.choose();
    area.runTimers();
    const std::string saved = area.t.dir.folder() + "sparad.omr";
    ASSERT_TRUE(SaveAreaFileOf(area.ws(), saved));
    std::vector<std::uint8_t> randomPopulation = ravik::test::readBytes(saved);
    std::mt19937 random(3);
    // Overwrites bytes 288 up to 2896, the block the comment above calls the population. An
    // mt19937 with seed 3 gives the same scramble on every run.
    for (std::size_t i = 288; i < 2896; ++i)
        randomPopulation[i] = static_cast<std::uint8_t>(random());

    PlainSession s;
    Workspace& ws = s.ws();
    const std::string path = s.t.dir.folder() + "trasig.omr";
    // Each broken content in turn is written to the same path. The uniform 6000 bytes are the file
    // too short for its sizes.
    for (const std::vector<std::uint8_t>& bytes : {std::vector<std::uint8_t>(6000, 7), randomPopulation}) {
        ravik::test::writeBytes(path, bytes);
        const AreaView before(ws);
        const std::vector<std::string> labels(ws.view.labels.begin(), ws.view.labels.end());
        s.t.host.clear();

        EXPECT_FALSE(OpenAreaFile(ws, path));
        ASSERT_EQ(s.t.host.messages().size(), 1u);
        EXPECT_EQ(s.t.host.messages()[0].text,
                  "Områdesfilen " + path + " är skadad och kan inte öppnas: den är inte en hel områdesfil från Ravik.");
        EXPECT_TRUE(s.t.host.messages()[0].warning);
        EXPECT_EQ(AreaView(ws), before);
        EXPECT_EQ(std::vector<std::string>(ws.view.labels.begin(), ws.view.labels.end()), labels);
        EXPECT_FALSE(ws.model.AreaLoaded);
        // A refused file neither starts the replay timer nor marks an area as loaded.
        EXPECT_FALSE(ws.timers.enabled(ws.replayTimer));
        EXPECT_FALSE(MenuItemAvailable(ws, MenuId::mnu_sparaomrade));
    }
    // The session hunts on as before.
    SpeedButton1Click(ws);
    EXPECT_GT(ws.model.HarvestTotal, 0);

    s.t.host.clear();
    // Unlike a broken file, a missing one returns false without any message.
    EXPECT_FALSE(OpenAreaFile(ws, s.t.dir.folder() + "saknas.omr"));
    EXPECT_TRUE(s.t.host.messages().empty());
}

// Every value a session reaches lies in the readers' ranges: the files saved after an import and
// its replay, after seasons hunted with the targets pushed far, with many wolves, on the
// smallest hunting area, after a step back and after a reset all read back.
TEST(AreaFiles, FilesSavedThroughARealSessionReadBack)
{
    AreaSession s;
    Workspace& ws = s.ws();
    s.choose();
    s.runTimers();
    ASSERT_TRUE(ws.model.HuntMode);
    const std::string area = s.t.dir.folder() + "område.omr", scenario = s.t.dir.folder() + "plan.scn";
    // Saves the area, when one is loaded, and a scenario, then reads each back into a fresh
    // LiveState and checks that nothing was reported. The area state must also compose back to
    // exactly the bytes saved. The out-of-range reports after << are evaluated only when the check
    // fails, to name the offending value.
    const auto readBack = [&](const std::string& when) {
        s.t.host.clear();
        ravik::test::LiveState live;
        std::vector<TStatistics> years;
        if (ws.model.AreaLoaded) {
            ASSERT_TRUE(SaveAreaFileOf(ws, area)) << when;
            EXPECT_TRUE(ReadAreaFile(area, live.areaState(years), s.t.host))
                << when << ": " << areaFileOutOfRange(AreaFileStateOf(ws));
            EXPECT_EQ(composeAreaFile(live.areaState(years)), ravik::test::readBytes(area)) << when;
        }
        ASSERT_TRUE(SaveScenarioOf(ws, scenario)) << when;
        EXPECT_TRUE(LoadScenarioFile(scenario, live.state(), s.t.host))
            << when << ": " << yearDataOutOfRange(YearDataStateOf(ws));
        EXPECT_TRUE(s.t.host.messages().empty()) << when;
    };
    readBack("after the import and its replay");
    // Three more seasons hunted before the next read-back.
    for (int i = 0; i < 3; ++i)
        SpeedButton1Click(ws);
    readBack("after three seasons more");

    // A bull share raised past one, a larger quota, no calves.
    for (int i = 0; i < 150; ++i)
        SpinButton2Click(ws, SpinDirection::Up);
    // 40 presses raise the quota and the 100 presses below bring the calf target down to none, as
    // the comment above says.
    for (int i = 0; i < 40; ++i)
        SpinButton1Click(ws, SpinDirection::Up);
    for (int i = 0; i < 100; ++i)
        SpinButton3Click(ws, SpinDirection::Down);
    // After 150 presses the bull-share target lies above 1, and the readers must still accept it.
    ASSERT_GT(ws.targets.BullShareTarget, 1);
    readBack("with the targets pushed far");
    SpeedButton1Click(ws);
    readBack("after a season with the targets pushed far");

    // Wolves drawn high over the whole predator chart.
    ws.view.chart(ChartId::Chart10).enabled = true;
    // Drags from the chart's first year across 19 more years at height 400, which leaves the last
    // year's wolf count at 400.
    const double first = ws.view.chart(ChartId::Chart10).bottom.min;
    PredatorChartMouseDown(ws, MouseButton::Left, first, 400, 0);
    for (int year = 1; year < 20; ++year)
        PredatorChartMouseMove(ws, first + year, 400, 0);
    PredatorChartMouseUp(ws, MouseButton::Left);
    ASSERT_EQ(ws.model.Rov.Vargrevir.back(), 400);
    SpeedButton1Click(ws);
    readBack("after a season with many wolves");

    // The queued text answers the hunting-area prompt with 2000, which the model keeps as 2 in
    // HuntingAreaKha.
    s.t.host.queueText("2000");
    btn_jaktarealClick(ws);
    SpeedButton1Click(ws);
    ASSERT_EQ(ws.model.HuntingAreaKha, 2);
    readBack("after a season on 2000 ha");
    const int season = ws.hunt.SeasonIndex;
    // SpeedButton2Click steps one season back, which the next check confirms.
    SpeedButton2Click(ws);
    ASSERT_EQ(ws.hunt.SeasonIndex, season - 1);
    readBack("after a step back");

    // The reset asks first. Ok is queued so that it goes ahead, and runTimers lets the model run
    // that follows it finish.
    s.t.host.queueAnswer(Answer::Ok);
    btn_rensaClick(ws);
    s.runTimers();
    readBack("after a reset and a model run");
}

// With no answer queued, each dialog is cancelled. A cancelled open keeps the area folder, but a
// cancelled save clears it, so the next save dialog opens with an empty folder.
TEST(AreaFiles, CancellingTheDialogsBehavesAsTheMenuSays)
{
    AreaSession s;
    Workspace& ws = s.ws();
    s.choose();
    const std::string start = ws.paths.Currentomr;
    MenuClick(ws, MenuId::mnu_oppnaomrade); // cancelled
    EXPECT_EQ(ws.paths.Currentomr, start);
    MenuClick(ws, MenuId::mnu_sparaomrade); // cancelled
    EXPECT_EQ(ws.paths.Currentomr, "") << "the next dialog opens in the platform's default folder";
    MenuClick(ws, MenuId::mnu_sparaomrade);
    EXPECT_EQ(s.t.host.fileDialogs().back().request.folder, "");
    EXPECT_TRUE(s.t.host.messages().empty());
}

// A scenario saved after three seasons is loaded into a session that hunted with other targets. It
// must replace that session's population, run exactly one season and reach the same bytes as the
// original after its fourth season.
TEST(Scenarios, AScenarioLoadedAndRunContinuesAsTheOriginal)
{
    PlainSession original;
    Workspace& a = original.ws();
    for (int i = 0; i < 3; ++i)
        SpeedButton1Click(a);
    ASSERT_EQ(a.hunt.SeasonIndex, 3);
    const std::string path = original.t.dir.folder() + "plan.scn";
    original.t.host.queueText(path);
    MenuClick(a, MenuId::mnu_sparascenario);
    const FileDialogRequest& save = original.t.host.fileDialogs().at(0).request;
    EXPECT_EQ(save.title, "Spara scenario till disk");
    EXPECT_EQ(save.filter, "Scenariofil|*.scn");
    EXPECT_EQ(save.defaultExt, "scn");
    EXPECT_TRUE(save.askOverwrite);
    // A scenario file is exactly one year-data block long.
    EXPECT_EQ(std::filesystem::file_size(path), YearDataSize);
    SpeedButton1Click(a);
    // The original's state after one more season, the reference the loading session must match.
    const std::vector<std::uint8_t> next = composeYearData(YearDataStateOf(a));

    // Another session with the same seed and other targets: its own population until the load.
    PlainSession other;
    Workspace& b = other.ws();
    SpeedButton1Click(b);
    for (int i = 0; i < 5; ++i)
        SpinButton1Click(b, SpinDirection::Up);
    SpeedButton1Click(b);
    SpeedButton1Click(b);
    ASSERT_EQ(b.hunt.SeasonIndex, 3);
    ASSERT_NE(composeYearData(YearDataStateOf(b)), composeYearData(YearDataStateOf(a)));
    b.paths.Currentscn = "";
    other.t.host.queueText(path);
    MenuClick(b, MenuId::mnu_laddascenario);
    EXPECT_EQ(other.t.host.fileDialogs().at(0).request.title, "Ladda scenario till disk");
    ASSERT_EQ(other.t.host.messages().size(), 1u);
    EXPECT_EQ(other.t.host.messages()[0].text, "Ett scenario har lästs in. ");
    // Loading makes the loaded file's folder the scenario folder.
    EXPECT_EQ(b.paths.Currentscn, original.t.dir.folder()) << "the folder of the loaded file";
    EXPECT_TRUE(b.ScenarioLoaded);
    EXPECT_EQ(b.hunt.SeasonIndex, 4) << "exactly one season ran";
    EXPECT_EQ(composeYearData(YearDataStateOf(b)), next);
    EXPECT_EQ(b.view.activeSecondPage, SecondPage::MalOchRegler);
    EXPECT_GE(b.ageCharts.winterAxisMax, 5);
    EXPECT_EQ(b.goals.GoalsGrid[1][5], "4,5");

    // "Återställ" asks first; "Avbryt" keeps the scenario.
    other.t.host.queueAnswer(Answer::Cancel);
    // With Cancel queued, the reset's question leaves the scenario loaded and hunt mode on.
    btn_rensaClick(b);
    EXPECT_TRUE(b.ScenarioLoaded);
    EXPECT_TRUE(b.model.HuntMode);
}

// A short file and a file with a NaN in its winter population both fail with two messages. They
// leave the session, its scenario folder and ScenarioLoaded unchanged. A missing file gives only
// the second message.
TEST(Scenarios, AFailedLoadTellsAndChangesNothing)
{
    PlainSession s;
    Workspace& ws = s.ws();
    // A short file, and a saved scenario whose winter population holds a NaN.
    const std::string shortFile = s.t.dir.folder() + "kort.scn";
    ravik::test::writeBytes(shortFile, std::vector<std::uint8_t>(100, 3));
    const std::string nanFile = s.t.dir.folder() + "nan.scn";
    ASSERT_TRUE(SaveScenarioOf(ws, nanFile));
    std::vector<std::uint8_t> bytes = ravik::test::readBytes(nanFile);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Offset 8 * 5 is the sixth double, which the inline note names WinterFemales[5]. A NaN there
    // must make the load fail.
    std::memcpy(&bytes[8 * 5], &nan, sizeof nan); // WinterFemales[5]
    ravik::test::writeBytes(nanFile, bytes);
    for (const std::string& file : {shortFile, nanFile}) {
        const AreaView before(ws);
        // A marker folder, so the check below shows that a failed load does not move the scenario
        // folder.
        ws.paths.Currentscn = "/någonstans/";
        s.t.host.clear();
        EXPECT_FALSE(LoadScenario(ws, file));
        ASSERT_EQ(s.t.host.messages().size(), 2u);
        EXPECT_EQ(s.t.host.messages()[0].text, "Kan inte öppna fil på disk som används för att ladda in årsdata!");
        EXPECT_EQ(s.t.host.messages()[1].text, "Kunde inte läsa in scenario.");
        EXPECT_EQ(AreaView(ws), before);
        EXPECT_EQ(ws.paths.Currentscn, "/någonstans/");
        EXPECT_FALSE(ws.ScenarioLoaded);
    }

    s.t.host.clear();
    EXPECT_FALSE(LoadScenario(ws, s.t.dir.folder() + "saknas.scn"));
    ASSERT_EQ(s.t.host.messages().size(), 1u);
    EXPECT_EQ(s.t.host.messages()[0].text, "Kunde inte läsa in scenario.");

    // With no answer queued, the save dialog is cancelled, which clears Currentscn just as a
    // cancelled area save clears Currentomr.
    MenuClick(ws, MenuId::mnu_sparascenario); // cancelled
    EXPECT_EQ(ws.paths.Currentscn, "");
}

// The population export opens in MyDocs and overwrites an existing file without asking. A path in
// a folder that does not exist fails with one message, and the session stays open.
TEST(FileMenu, TheExportOpensInTheOutputFolderAndOverwritesWithoutAsking)
{
    PlainSession s;
    Workspace& ws = s.ws();
    const std::string path = s.t.dir.folder() + "demografi.csv";
    ravik::test::writeBytes(path, std::vector<std::uint8_t>(10, 'x'));
    s.t.host.queueText(path);
    MenuClick(ws, MenuId::mnu_sparademografi);
    const auto& dialog = s.t.host.fileDialogs().at(0);
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.request.title, "Spara demografisk data till disk");
    EXPECT_EQ(dialog.request.folder, ws.paths.MyDocs);
    EXPECT_EQ(dialog.request.filter, "CSV-fil|*.csv");
    EXPECT_FALSE(dialog.request.askOverwrite);
    const std::vector<std::uint8_t> bytes = ravik::test::readBytes(path);
    // The file's 10 bytes of x are replaced by a file with 21 newlines.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 21);
    EXPECT_TRUE(s.t.host.messages().empty());

    // A file that cannot be written is told and the session goes on.
    EXPECT_FALSE(ExportPopulation(ws, s.t.dir.folder() + "saknas/demografi.csv"));
    EXPECT_EQ(s.t.host.messages().size(), 1u);
    EXPECT_FALSE(s.t.host.closed());
}

// A long area name survives a save and reopen although the area file keeps only 20 characters of
// it, and a likelihood estimate comes back with its area. The area file's size does not change,
// while a sidecar at SurveySidecarPath sits beside it. Copied beside another area's file, that
// sidecar must bring back neither the name nor the estimate.
TEST(AreaFiles, ReopeningShowsTheWholeNamesAndTheLikelihoodBandAsBefore)
{
    AreaSession original;
    Workspace& a = original.ws();
    // County entry 1 gets a name longer than the area file stores.
    a.view.countyEntries[1] = {"Finspång och del av Norrköping", "Annat"};
    ravik::test::AreaAnswerText finspang(12);
    finspang.header.f[14] = "Finspång och del av Norrköping"; // the area file keeps 20 characters of it
    original.server.statistics = finspang.text();
    original.choose();
    original.runTimers();
    const std::string label = "Område: Finspång och del av Norrköping, Stockholms län";
    ASSERT_EQ(a.view.label(LabelId::LOmrade), label);
    // A likelihood estimate of the area, as its job would leave it.
    auto estimate = std::make_shared<LikelihoodEstimate>();
    estimate->ok = true;
    estimate->lastYear = 2023;
    estimate->winterDensity = 7.25;
    estimate->summerDensity = 9.5;
    estimate->fit.winter80 = {6.5, 8.125};
    estimate->fit.winter95 = {6, 9.0625};
    estimate->fit.summer80 = {8.5, 10.5};
    estimate->fit.summer95 = {8, 11};
    estimate->densityPosition = 73;
    estimate->capacityPosition = 215;
    estimate->capacityTrend = 0.1;
    a.likelihood.estimate = estimate;
    // The owner ties the estimate to this area and start year, which is what LikelihoodBand and
    // CurrentLikelihoodEstimate compare against.
    a.likelihood.owner = CurrentEstimateOwner(a);
    const std::optional<DensityBand> band = LikelihoodBand(a);
    ASSERT_TRUE(band);

    const std::string path = original.t.dir.folder() + "Finspång.omr";
    ASSERT_TRUE(SaveAreaFileOf(a, path));
    const std::vector<std::uint8_t> file = ravik::test::readBytes(path);
    // Saving with an estimate leaves the area file's size as given by the formula without one.
    EXPECT_EQ(file.size(), 5293 + 16 * a.model.Rov.Vargrevir.size() + 208 * 13u) << "the area file's layout stays";

    PlainSession reopened;
    Workspace& b = reopened.ws();
    ASSERT_TRUE(OpenAreaFile(b, path));
    // Advancing the timers lets the reopened area's replay run, after which the band is drawn.
    b.timers.advanceTo(b.timers.now() + 3000); // the replay
    EXPECT_EQ(b.view.label(LabelId::LOmrade), label);
    const LikelihoodEstimate* back = CurrentLikelihoodEstimate(b);
    ASSERT_TRUE(back) << "the estimate belongs to the reopened area";
    EXPECT_EQ(back->densityPosition, 73);
    EXPECT_DOUBLE_EQ(back->capacityTrend, 0.1);
    EXPECT_DOUBLE_EQ(back->fit.summer95.high, 11);
    const std::optional<DensityBand> reopenedBand = LikelihoodBand(b);
    ASSERT_TRUE(reopenedBand);
    // The reopened band must match the saved one in position, estimate and both intervals.
    EXPECT_DOUBLE_EQ(reopenedBand->x, band->x);
    EXPECT_DOUBLE_EQ(reopenedBand->estimate, band->estimate);
    EXPECT_EQ(reopenedBand->interval80, band->interval80);
    EXPECT_EQ(reopenedBand->interval95, band->interval95);
    // The band is drawn, and with it its legend entries.
    for (const char* title : {"95 %", "80 %"}) {
        const auto& series = b.view.chart(ChartId::Chart5).series;
        const auto it = std::find_if(series.begin(), series.end(), [&](const ChartSeries& s) { return s.title == title; });
        ASSERT_NE(it, series.end());
        EXPECT_EQ(it->points.size(), 2u) << title;
    }

    // A sidecar of another area's file names nothing and brings no estimate.
    PlainSession third;
    AreaSession other;
    // The lambda builds another area's server answer once, with its own name and header values.
    other.server.statistics = [] {
        ravik::test::AreaAnswerText t(12);
        t.header.f[14] = "Annat";
        t.header.f[15] = "8";
        return t.text();
    }();
    other.choose();
    other.runTimers();
    ASSERT_TRUE(SaveAreaFileOf(other.ws(), reopened.t.dir.folder() + "Annat.omr"));
    // Puts the first area's sidecar beside the other area's file under that file's name. Opening
    // the other area must ignore it, so no estimate arrives and the label shows the other area's
    // own names.
    std::filesystem::copy_file(SurveySidecarPath(path), reopened.t.dir.folder() + "Annat.inv",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(OpenAreaFile(third.ws(), reopened.t.dir.folder() + "Annat.omr"));
    EXPECT_FALSE(CurrentLikelihoodEstimate(third.ws()));
    EXPECT_EQ(third.ws().view.label(LabelId::LOmrade), "Område: Annat, Stockholm");
}
