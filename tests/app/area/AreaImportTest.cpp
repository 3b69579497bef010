/*
 * Tests the import of an area's statistics through AreaSession, which drives a Workspace against a
 * FakeServer. Choosing an area must set the model, the controls, the summary grid and the charts,
 * and arm either the replay of the hunt history or an estimation, depending on the start year's
 * stored calibration. A failed import is checked by comparing a Snapshot taken before NyttOmrade
 * with one taken after it. Further tests cover the area menu built through serverGet, the
 * hunting-area dialog, a step back without its season store, a reset, and answers fetched ahead so
 * that no handler makes a live request.
 */
#include "app/area/AreaImport.h"
#include "app/model/Initiate.h"
#include "app/seasons/SeasonDriver.h"
#include "app/area/StartYear.h"
#include "app/state/Workspace.h"
#include "areadata/ServerClient.h"
#include "storage/YearData.h"
#include "support/AreaAnswers.h"
#include "support/AreaSession.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

using namespace ravik;
using ravik::test::AreaAnswerText;
using ravik::test::AreaSession;
using ravik::test::FakeServer;
using ravik::test::NoStoredCalibration;
using ravik::test::TestWorkspace;

namespace {

// What a failed import must leave untouched.
struct Snapshot
{
    // Serialised through composeYearData from the model, hunt, targets, calibration, area header
    // and saved positions, so a change to any of them makes two snapshots differ.
    std::vector<std::uint8_t> yearData;
    std::vector<TStatistics> years;
    std::vector<std::string> labels;
    std::vector<int> controls;
    // The 4 by 6 summary grid flattened into one string; the "|" after each cell keeps cells
    // "1","23" apart from "12","3".
    std::string areaGrid;
    bool areaLoaded = false;
    std::vector<std::string> startYears;

    // Copies everything that a failed import must leave alone, so that a later Snapshot(ws) ==
    // before proves that nothing changed.
    explicit Snapshot(Workspace& ws)
        : yearData(composeYearData({ws.model, ws.hunt, ws.targets, ws.calibration, ws.area.AreaHeader,
                                    ws.savedPositions})),
          years(ws.area.AreaYears), labels(ws.view.labels.begin(), ws.view.labels.end()),
          areaLoaded(ws.model.AreaLoaded), startYears(ws.area.StartYears)
    {
        // Reads every control by its index up to ControlCount, so a control added to the enum is
        // covered without changing this loop.
        for (int i = 0; i < ControlCount; ++i)
            controls.push_back(ws.controls[static_cast<ControlId>(i)]);
        // Row by row: six rows, with columns 0 to 3 in each.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                areaGrid += ws.view.areaGrid.cell(c, r) + "|";
    }
    // The defaulted comparison compares every member in declaration order.
    bool operator==(const Snapshot&) const = default;
};

} // namespace

TEST(AreaImport, ChoosingAnAreaImportsItAndReplaysItsHistory)
{
    AreaSession s;
    Workspace& ws = s.ws();
    // Before an area is chosen, the density spin box and the start-year combo are disabled.
    EXPECT_FALSE(ws.view.widget(WidgetId::Spin_density).enabled) << "nothing to adjust before an area";
    EXPECT_FALSE(ws.view.control(ControlId::Combo_Startyear).enabled);
    EXPECT_FALSE(ws.view.areaPage.statisticsVisible);
    // The second county's list holds the fake server's two areas; choose() later picks from this
    // list.
    EXPECT_EQ(ws.view.countyEntries[1], (std::vector<std::string>{"Testområdet", "Annat"}));

    s.choose();
    EXPECT_TRUE(s.t.host.infoWindows().empty());
    EXPECT_TRUE(ws.model.AreaLoaded);
    EXPECT_FALSE(ws.model.Initialising);
    // The year records start at index 1, as the calibration test and the survey year range below
    // show.
    EXPECT_EQ(ws.area.AreaYears.size(), 13u);
    EXPECT_EQ(ws.area.StartYears,
              (std::vector<std::string>{"2013", "2014", "2015", "2016", "2017", "2018", "2019"}));
    // The combo index is offset by two from StartYearIndex: combo 0 is 2013 at AreaYears[2], combo
    // 1 is 2014 at index 3, and combo 3 is 2016 at index 5.
    EXPECT_EQ(ws.controls[ControlId::Combo_Startyear], 0);
    EXPECT_EQ(ws.area.StartYearIndex, 2);
    EXPECT_EQ(ws.view.label(LabelId::LOmrade), "Område: Testområdet, Stockholms län");
    EXPECT_TRUE(ws.view.areaPage.statisticsVisible);
    EXPECT_EQ(ws.view.areaPage.statisticsCaption, "Statistik: Medelvärde de senaste tre åren");
    for (WidgetId id : {WidgetId::Spin_density, WidgetId::Spin_algbonitet, WidgetId::btn_helpOmrade})
        EXPECT_TRUE(ws.view.widget(id).enabled);
    EXPECT_TRUE(ws.view.control(ControlId::Combo_Startyear).enabled);
    EXPECT_EQ(ws.controls[ControlId::chk_stats], 1);

    // The model settings of the import.
    EXPECT_EQ(ws.model.HuntingAreaKha, 1000);
    EXPECT_EQ(ws.model.LandAreaHa, 1200000);
    // 60000 of 1200000 ha is exactly 5 %.
    EXPECT_EQ(ws.model.UrbanShare, 5);     // 60000 of 1200000 ha
    EXPECT_EQ(ws.model.OpenLandShare, 12); // 150000 of 1200000 ha: 12.5, to even
    EXPECT_EQ(ws.controls[ControlId::trk_ungskog], 50); // 60000 of 1200000 ha, per mille
    EXPECT_EQ(ws.controls[ControlId::Trk_Kalvskytte], 43);
    EXPECT_EQ(ws.controls[ControlId::Trk_tjurandel], 45);
    EXPECT_EQ(ws.controls[ControlId::trk_harvest], 7); // 700 per 1000000 ha, in tenths per 1000 ha
    EXPECT_EQ(ws.controls[ControlId::trk_reprod], 70);
    EXPECT_EQ(ws.controls[ControlId::trk_sexratio], 50);
    EXPECT_EQ(ws.controls[ControlId::Trk_Slaktviktko], 170);
    EXPECT_EQ(ws.controls[ControlId::trk_slaktvikttjur], 200);
    EXPECT_EQ(ws.controls[ControlId::Trk_barkraftovrig], 250) << "the default capacity × 10";
    EXPECT_EQ(ws.controls[ControlId::Trk_kalvdodlighetsommar], 4);
    EXPECT_EQ(ws.model.CowMortalityPct, 2);
    EXPECT_DOUBLE_EQ(ws.model.CalfWinterMortality, 0.04);
    EXPECT_EQ(ws.view.label(LabelId::LAlgbonitetChange), "Förändring älgbonitet: 0,60 % per år");

    // The summary grid.
    EXPECT_EQ(ws.view.areaGrid.cell(1, 0), "0,7");
    EXPECT_EQ(ws.view.areaGrid.cell(1, 1), "0,70") << "two of the three recent years have reproduction";
    EXPECT_EQ(ws.view.areaGrid.cell(1, 2), "50:50");
    EXPECT_EQ(ws.view.areaGrid.cell(3, 0), "170");
    EXPECT_EQ(ws.view.areaGrid.cell(3, 5), "1000");

    // The predator chart spans the area's years.
    const ChartState& predators = ws.view.chart(ChartId::Chart10);
    // The predator chart's axis starts at the first start year, 2013, and the chart has twelve
    // points.
    EXPECT_EQ(predators.bottom.min, 2013);
    ASSERT_EQ(predators.series[0].points.size(), 12u);

    // No stored calibration and no estimation yet: the history is replayed 400 ms later.
    EXPECT_TRUE(ws.timers.enabled(ws.replayTimer));
    EXPECT_TRUE(s.t.host.busy());
    s.runTimers();
    EXPECT_TRUE(s.t.host.infoWindows().empty());
    EXPECT_FALSE(s.t.host.busy());
    EXPECT_TRUE(ws.model.HuntMode);
    EXPECT_EQ(ws.hunt.SeasonIndex, 11) << "2013 to 2023";
    EXPECT_EQ(ws.view.chart(ChartId::Chart5).series[0].points.size(), 11u);
    // The replay takes the current capacity when it starts, so a positive value proves the replay
    // has run.
    EXPECT_GT(ws.hunt.HuntStartCurrentCapacity, 0) << "taken when the replay started";
    EXPECT_EQ(ws.hunt.HuntStartCapacityHistory, ws.hunt.HuntStartCapacity);
}

// The statistics answer may carry a calibration line, with fields separated by "|" and decimals
// written with commas. That line fills the first year record, AreaYears[1].
TEST(AreaImport, ACalibrationLineSetsTheFirstRecordAndTheCapacity)
{
    AreaSession s;
    AreaAnswerText text(12);
    text.calibrationLine = "R2|0,81|7,2|230|1,5";
    s.server.statistics = text.text();
    s.choose();
    Workspace& ws = s.ws();
    EXPECT_DOUBLE_EQ(ws.area.AreaYears[1].R2, 0.81);
    EXPECT_DOUBLE_EQ(ws.area.AreaYears[1].StartDens, 7.2);
    EXPECT_EQ(ws.area.AreaYears[1].CC, 230);
    EXPECT_DOUBLE_EQ(ws.area.AreaHeader.AreaCapacityTrend, 1.5);
    EXPECT_DOUBLE_EQ(ws.calibration.CapacityTrend, 1.5);
    // Unlike the default of 25 × 10, the capacity control takes the line's CC of 230 as it stands.
    EXPECT_EQ(ws.controls[ControlId::Trk_barkraftovrig], 230);
    // The last year's reproduction is still read as 0.7, so the extra line does not shift the year
    // records.
    EXPECT_DOUBLE_EQ(ws.area.AreaYears[12].reprod, 0.7);
}

// All three cases fit a control that follows the heifer calves' share in per cent, held between 48
// and 52: a share of 55 gives 52, 45 gives 48, and 51 stays 51.
TEST(AreaImport, SexRatioControlStaysWithinItsLimits)
{
    const struct
    {
        const char* bullCalves;
        const char* heiferCalves;
        int control;
    } cases[] = {{"45", "55", 52}, {"55", "45", 48}, {"49", "51", 51}};
    for (const auto& c : cases) {
        AreaSession s;
        AreaAnswerText text(12);
        for (auto& y : text.years) {
            // Fields 3 and 4 of every year line hold the bull and heifer calves.
            y.f[3] = c.bullCalves;
            y.f[4] = c.heiferCalves;
        }
        s.server.statistics = text.text();
        s.choose();
        EXPECT_EQ(s.ws().controls[ControlId::trk_sexratio], c.control) << c.heiferCalves;
    }
}

TEST(AreaImport, FewerThanSixHarvestYearsOfferNoStartYear)
{
    AreaSession s;
    s.server.statistics = AreaAnswerText(5).text();
    s.choose();
    EXPECT_TRUE(s.ws().model.AreaLoaded);
    EXPECT_TRUE(s.ws().area.StartYears.empty());
    // With no start year, the combo index is -1.
    EXPECT_EQ(s.ws().controls[ControlId::Combo_Startyear], -1);
    EXPECT_FALSE(s.ws().timers.enabled(s.ws().replayTimer)) << "no start year, nothing to replay";
}

TEST(AreaImport, AStoredCalibrationIsAppliedAndReplayed)
{
    AreaSession s;
    s.choose();
    Workspace& ws = s.ws();
    s.runTimers();
    // A stored calibration with R2 0.92 counts as a good fit and leads to the replay.
    s.server.calibration = "R2;0,92;6,5;240;1,2;0,4";
    // userSet, unlike set, runs the combo's handler, which resets the hunt and asks the server for
    // the calibration of the new start year.
    ws.controls.userSet(ControlId::Combo_Startyear, 1); // 2014
    EXPECT_FALSE(ws.model.HuntMode) << "a new start year resets the hunt";
    EXPECT_EQ(ws.area.StartYearIndex, 3);
    const TStatistics& y = ws.area.AreaYears[3];
    EXPECT_DOUBLE_EQ(y.R2, 0.92);
    EXPECT_DOUBLE_EQ(y.StartDens, 6.5);
    EXPECT_EQ(y.CC, 240);
    EXPECT_DOUBLE_EQ(y.CCSlope, 1.2);
    EXPECT_DOUBLE_EQ(y.Error, 0.4);
    // The density control is StartDens × 10: 6.5 gives 65.
    EXPECT_EQ(ws.controls[ControlId::Trk_density], 65);
    EXPECT_EQ(ws.controls[ControlId::Trk_barkraftovrig], 240);
    EXPECT_DOUBLE_EQ(ws.calibration.CapacityTrend, 1.2);
    EXPECT_TRUE(ws.area.StoredCalibrationApplied);
    EXPECT_EQ(ws.view.label(LabelId::LAlgbonitetChange), "Förändring älgbonitet: 0,50 % per år");
    EXPECT_TRUE(ws.timers.enabled(ws.replayTimer));
    // The request names the chosen start year, 2014, as parameter c; only this substring is
    // checked.
    EXPECT_NE(s.server.requests.back().find("raviksql_R2.php?a=1&b=7&c=2014&d=tkwjooqio&e=8&f=2&g=2"),
              std::string::npos)
        << s.server.requests.back();
    s.runTimers();
    EXPECT_EQ(ws.hunt.SeasonIndex, 10) << "2014 to 2023";

    // An answer whose first field is not exactly "R2" is no calibration.
    for (const char* answer : {"r2;0,5;6,5;240;1,2;0,4", " R2;0,5;6,5;240;1,2;0,4"}) {
        s.server.calibration = answer;
        // Each pass selects 2015 coming from another start year, because the previous pass went
        // back to index 0.
        ws.controls.userSet(ControlId::Combo_Startyear, 2); // 2015
        EXPECT_EQ(ws.area.AreaYears[4].R2, 0) << answer;
        // The trend falls back to the area's own 1.5 when the answer is not taken as a
        // calibration.
        EXPECT_DOUBLE_EQ(ws.calibration.CapacityTrend, 1.5) << "the area's trend";
        ws.controls.userSet(ControlId::Combo_Startyear, 0);
    }
}

TEST(AreaImport, AFailedImportChangesNothing)
{
    std::vector<std::pair<std::string, std::string>> answers;
    {
        AreaAnswerText t;
        std::string s = t.text();
        // The whole answer, with its last "|" field cut off.
        answers.emplace_back("a short line", s.substr(0, s.rfind('|')));
        AreaAnswerText header = t;
        std::string h = header.header.text();
        // The header cut by one field, joined with the first year line.
        answers.emplace_back("a header with 18 fields", h.substr(0, h.rfind('|')) + ";" + t.years[0].text());
        AreaAnswerText letters = t;
        letters.years[2].f[5] = "sjuhundra";
        answers.emplace_back("letters in a number", letters.text());
        AreaAnswerText land = t;
        land.header.f[3] = "0";
        answers.emplace_back("a land area of 0", land.text());
        AreaAnswerText hunting = t;
        hunting.header.f[0] = "0";
        answers.emplace_back("a hunting area of 0", hunting.text());
        answers.emplace_back("an HTTP 500", "HTTP/1.1 500 Internal Server Error");
        answers.emplace_back("an empty answer", "");
        // Random bytes drawn only from digits and separators, so the parser meets text that looks
        // almost valid; seed 3 makes every run the same.
        std::string garbage(10 * 1024 * 1024, 'x');
        std::mt19937 random(3);
        for (char& c : garbage)
            c = "0123456789|;,NULLR2"[random() % 19];
        answers.emplace_back("10 MB of garbage", garbage);
        // Also empty, but this case sets statisticsFails, so the fake server fails the connection
        // instead of answering.
        answers.emplace_back("a broken connection", "");
    }

    AreaSession s;
    // A loaded, replayed area is the state that every failure must leave exactly as it was.
    s.choose();
    s.runTimers();
    Workspace& ws = s.ws();
    const Snapshot before(ws);
    const int seasons = ws.hunt.SeasonIndex;
    for (const auto& [what, answer] : answers) {
        s.server.statistics = answer;
        // Recomputed on every pass, so only the broken-connection case fails the connection.
        s.server.statisticsFails = what == "a broken connection";
        // Cleared on each pass, so that exactly one info window per case can be counted.
        s.t.host.clear();
        NyttOmrade(ws, 1, 1);
        ASSERT_EQ(s.t.host.infoWindows().size(), 1u) << what;
        EXPECT_EQ(s.t.host.infoWindows()[0].text,
                  "Fel uppstod då ett område skulle läsas in. Är du ansluten till internet?");
        EXPECT_FALSE(s.t.host.infoWindows()[0].checkBoxVisible);
        EXPECT_TRUE(Snapshot(ws) == before) << what;
        EXPECT_EQ(ws.hunt.SeasonIndex, seasons) << what;
        EXPECT_FALSE(ws.model.Initialising);
    }
}

TEST(AreaImport, TheAreaMenuFollowsThePositionRule)
{
    TestWorkspace t;
    t.firstStart();
    std::map<std::string, std::string> answers = {{"26", "26|Län"}, {"1", ""}, {"3", "3"}, {"4", "4|Ett|Två"}};
    int asked = 0;
    // Takes the county code from the value of the query's first parameter: "a=26&..." gives "26".
    // A query without "&" leaves find at npos, so substr reads to the end.
    t.ws.serverGet = [&](std::string_view, std::string_view query) -> std::string {
        ++asked;
        const std::string code(query.substr(2, query.find('&') - 2));
        // Code 6 throws, which ends the loop and produces the single error message.
        if (code == "6")
            throw ServerError("bruten förbindelse");
        // Code 5 has no answer and is given an empty string.
        return answers.count(code) ? answers[code] : "";
    };
    EXPECT_FALSE(LoadAreaNames(t.ws));
    EXPECT_EQ(asked, 6) << "26, 1, 3, 4, 5, then 6 fails and ends the loop";
    ASSERT_EQ(t.host.messages().size(), 1u);
    EXPECT_EQ(t.host.messages()[0].text, "Något gick fel då ÄFO-namn skulle läsas in.");
    const auto& lists = t.ws.view.countyEntries;
    // "26|Län" gives the list ["Län"]: the first field is the code, and the fields after it are
    // the names.
    EXPECT_EQ(lists[0], (std::vector<std::string>{"Län"}));
    // Code 1's empty answer takes no slot, so code 3, which answers with its code only, fills slot
    // 1 with no names.
    EXPECT_TRUE(lists[1].empty());
    EXPECT_EQ(lists[2], (std::vector<std::string>{"Ett", "Två"})) << "the empty answer moved it up";
}

TEST(AreaImport, HuntingAreaEntryWantsTwoThousandHectaresAtLeast)
{
    TestWorkspace t;
    t.firstStart();
    // One click consumes all three entries: 1999 is below the minimum, "tvåtusen" is not a number,
    // and 2000 is accepted.
    t.host.queueText("1999");
    t.host.queueText("tvåtusen");
    t.host.queueText("2000");
    btn_jaktarealClick(t.ws);
    EXPECT_EQ(t.ws.area.HuntingAreaHa, 2000);
    // The land area is set to the hunting area, and 2000 ha is 2 in thousands of hectares.
    EXPECT_EQ(t.ws.model.LandAreaHa, 2000);
    EXPECT_EQ(t.ws.model.HuntingAreaKha, 2);
    EXPECT_EQ(t.ws.model.UrbanShare, 0);

    // nullopt stands for the dialog being cancelled.
    t.host.queueText(std::nullopt);
    btn_jaktarealClick(t.ws);
    EXPECT_EQ(t.ws.area.HuntingAreaHa, 2000) << "cancelling changes nothing";
}

TEST(AreaImport, TheReplayHuntsTheRealSplitWithEachYearsOwnFigures)
{
    AreaSession s;
    AreaAnswerText text(12);
    for (auto& y : text.years) {
        // Every year: 100 bulls, 300 cows, 150 + 150 calves, 700 in all, and fields 15 to 18 at
        // zero.
        y.f[1] = "100";
        y.f[2] = "300";
        y.f[3] = "150";
        y.f[4] = "150";
        y.f[5] = "700";
        for (int i = 15; i <= 18; ++i)
            y.f[static_cast<std::size_t>(i)] = "0";
    }
    // Many traffic kills in 2014: the line of 2013 must not count them.
    text.years[2].f[15] = text.years[2].f[16] = text.years[2].f[17] = "300";
    s.server.statistics = text.text();
    Workspace& ws = s.ws();
    // The seasons are written to Jaktstat.csv in the test's own folder when chk_save is on.
    ws.statisticsFile = (s.t.dir.path() / "Jaktstat.csv").string();
    ws.controls.set(ControlId::chk_save, 1);
    s.choose();
    s.runTimers();
    ASSERT_EQ(ws.hunt.SeasonIndex, 11);

    std::ifstream in(ws.statisticsFile, std::ios::binary);
    std::string line;
    std::vector<std::vector<std::string>> rows;
    // Splits each line on ";" after dropping a trailing CR. Only lines with at least 24 fields
    // whose first field is a four-digit year starting with "2" are kept as season rows.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t at; (at = line.find(';', start)) != std::string::npos; start = at + 1)
            f.push_back(line.substr(start, at - start));
        f.push_back(line.substr(start));
        if (f.size() >= 24 && f[0].size() == 4 && f[0][0] == '2')
            rows.push_back(f);
    }
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0][0], "2013");
    // The first season hunted the real split: 100 bulls, 300 cows, 300 calves. The season's
    // quota takes the calf share as a whole per cent (43 % of 700), which may move an animal
    // between cows and calves, never between bulls and the rest.
    EXPECT_EQ(rows[0][11], "100");
    // Cows and calves together must stay at 300 + 300.
    EXPECT_EQ(std::stoi(rows[0][12]) + std::stoi(rows[0][13]), 600);
    // The calf quota is 43 % of 700, which is 301. An animal can therefore move from the cows to
    // the calves, so the check allows a tolerance.
    EXPECT_NEAR(std::stoi(rows[0][12]), 300, 3.5);
    EXPECT_EQ(rows[0][20], "0") << "2013's own traffic kills";
    EXPECT_GE(std::stoi(rows[0][23]), 0) << "other deaths without 2014's traffic kills";
    // 2014's three traffic fields at 300 each make 900.
    EXPECT_EQ(rows[1][20], "900");
}

TEST(AreaImport, ABackStepWithoutItsStoreChangesNothing)
{
    for (bool truncated : {false, true}) {
        AreaSession s;
        s.choose();
        s.runTimers();
        Workspace& ws = s.ws();
        ASSERT_EQ(ws.hunt.SeasonIndex, 11);
        const std::string store = ws.paths.Appdata + SeasonStoreName;
        if (truncated)
            std::filesystem::resize_file(store, 100);
        else
            std::filesystem::remove(store);
        const std::size_t points = ws.view.chart(ChartId::Chart5).series[0].points.size();
        s.t.host.clear();
        // The step back must fail without touching the season index, the mode or the chart.
        SpeedButton2Click(ws);
        EXPECT_EQ(ws.hunt.SeasonIndex, 11);
        EXPECT_FALSE(ws.hunt.ManualSeasons) << "the replay mode stays";
        EXPECT_EQ(ws.view.chart(ChartId::Chart5).series[0].points.size(), points);
        ASSERT_EQ(s.t.host.messages().size(), 1u) << (truncated ? "truncated" : "missing");
        EXPECT_EQ(s.t.host.messages()[0].text, "Kan inte öppna fil på disk som används för att ladda in årsdata!");
    }
}

TEST(AreaImport, TheNationalEntryNeedsSixtyFourBitProducts)
{
    AreaSession s;
    AreaAnswerText text(12);
    // The country: about four million hectares of young forest on forty million of land.
    text.header.f[0] = "35232541";
    text.header.f[3] = "39831800";
    for (auto& y : text.years) {
        y.f[9] = "4142041";
        y.f[5] = "95995";
        y.f[1] = "28142";
        y.f[2] = "24790";
        y.f[3] = "22394";
        y.f[4] = "20669";
    }
    s.server.statistics = text.text();
    s.choose();
    Workspace& ws = s.ws();
    ASSERT_TRUE(ws.model.AreaLoaded);
    // 4142041 × 1000 is about 4.1 × 10⁹, which is more than a 32-bit int can hold, so the product
    // needs 64 bits: the result is 104.
    EXPECT_EQ(ws.controls[ControlId::trk_ungskog], 104) << "4142041 × 1000 / 39831800 without overflow";
    EXPECT_NEAR(ws.model.YoungForestShare, 10.4, 0.05);
    // 95995 × 10000 / 35232541 is 27.2, which truncates to 27.
    EXPECT_EQ(ws.controls[ControlId::trk_harvest], 27) << "95995 × 10000 / 35232541";
}

TEST(AreaImport, AResetLeavesNoAreaOnThePage)
{
    AreaSession s;
    s.choose();
    Workspace& ws = s.ws();
    ResetClick(ws);
    EXPECT_FALSE(ws.model.AreaLoaded);
    EXPECT_FALSE(ws.view.areaPage.statisticsVisible);
    EXPECT_FALSE(ws.view.widget(WidgetId::Spin_density).enabled);
    EXPECT_FALSE(ws.view.control(ControlId::Combo_Startyear).enabled);
}

// The window asks ahead, off its interface thread, for what the handlers will ask: the handlers
// must then find every answer among those fetched and never wait for the server themselves.
TEST(AreaImport, AnswersFetchedAheadAreAllTheHandlersAskFor)
{
    AreaSession s;
    Workspace& ws = s.ws();
    int live = 0;
    // Counts and refuses every request that falls through the recorded answers, so that live stays
    // 0 only if the records cover everything.
    const ServerGetFunction refuse = [&live](std::string_view, std::string_view) -> std::string {
        ++live;
        throw ServerError("no live request expected");
    };

    const RecordedAnswers names = FetchAreaNames(s.server.source());
    EXPECT_EQ(names.entries().size(), 21u);
    // Cleared so that LoadAreaNames must rebuild the menu from the recorded answers alone.
    ws.view.countyEntries = {};
    ws.serverGet = names.source(refuse);
    EXPECT_TRUE(LoadAreaNames(ws));

    s.server.calibration = "R2;0,92;6,5;240;1,2;0,4";
    const TLanAFO chosen = ChosenAreaEntry(ws, 1, 0);
    // Set before FetchArea so that the surveys are recorded among the area's answers.
    s.server.surveys = "2016;9;0.2;flyginventering\n";
    const RecordedAnswers area = FetchArea(s.server.source(), CountyCodeOf(chosen.S_Lan), chosen.I_Afo,
                                           CurrentMortalitySettings(ws), false);
    // The statistics, the area's population surveys and the start year's stored calibration.
    ASSERT_EQ(area.entries().size(), 3u);
    EXPECT_EQ(area.entries()[1].script, SurveyScript);
    ws.serverGet = area.source(refuse);
    NyttOmrade(ws, 1, 0);
    EXPECT_TRUE(ws.model.AreaLoaded);
    EXPECT_EQ(ws.view.areaPage.surveys.size(), 1u) << "the surveys came from the answers";
    EXPECT_DOUBLE_EQ(ws.area.AreaYears[2].R2, 0.92) << "the start year's calibration came from the answers";

    // 2016 is combo index 3, which is the year selected below.
    const RecordedAnswers year = FetchStoredCalibration(s.server.source(), ws.area.AreaHeader.CountyCode,
                                                        ws.area.AreaHeader.AreaNumber, 2016,
                                                        CurrentMortalitySettings(ws));
    ws.serverGet = year.source(refuse);
    ws.controls.userSet(ControlId::Combo_Startyear, 3);
    EXPECT_DOUBLE_EQ(ws.area.AreaYears[5].R2, 0.92);
    EXPECT_EQ(live, 0);
}

// What follows a start year: the replay for a good stored fit, the estimation 500 ms later for a
// weaker one, the base estimation at once for none, each once it is part of the program (until
// then the replay stands in for it).
TEST(AreaImport, TheStartYearSchedulesWhatFollows)
{
    const struct
    {
        const char* answer;
        const char* follows;
    } cases[] = {{"R2;0,92;6,5;240;1,2;0,4", "replay"},
                 {"R2;0,5;6,5;240;1,2;0,4", "estimation"},
                 {"Ingen kalibrering", "base"}};
    for (const auto& c : cases) {
        AreaSession s;
        Workspace& ws = s.ws();
        std::vector<std::string> pressed;
        // The hooks record which button was pressed and at what timer time, in place of running
        // its action.
        ws.view.hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_nykalib)] = [&] {
            pressed.push_back("estimation@" + std::to_string(ws.timers.now()));
        };
        ws.view.hooks.buttonActions[static_cast<std::size_t>(WidgetId::btn_berakna)] = [&] {
            pressed.push_back("base@" + std::to_string(ws.timers.now()));
        };
        s.server.calibration = c.answer;
        const std::int64_t chosenAt = ws.timers.now();
        s.choose();
        const std::string follows = c.follows;
        EXPECT_EQ(ws.timers.enabled(ws.replayTimer), follows == "replay") << c.answer;
        EXPECT_EQ(ws.area.EstimateAfterBase, follows == "base") << c.answer;
        // Runs the clock for 1000 ms, past the 500 ms delay of the estimation.
        s.runTimers(1000);
        if (follows == "replay") {
            EXPECT_TRUE(pressed.empty());
            EXPECT_EQ(ws.hunt.SeasonIndex, 11);
        } else {
            ASSERT_EQ(pressed.size(), 1u) << c.answer;
            // The estimation is pressed at chosenAt + 500, and the base estimation at chosenAt.
            EXPECT_EQ(pressed[0], follows + "@" + std::to_string(chosenAt + (follows == "estimation" ? 500 : 0)));
            // No replay ran, so no season was hunted.
            EXPECT_EQ(ws.hunt.SeasonIndex, 0);
        }
    }
}
