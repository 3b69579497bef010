/*
 * Covers the outlook page that sits between the window and RunOutlook. OutlookBegin parses the
 * typed fields into a request; it accepts decimal commas and rejects bad input with a Swedish
 * status. It also marks the page running, so a second begin fails until the run ends.
 * OutlookProgressUpdate, OutlookCancel and OutlookFinish carry the page through a run and back to
 * idle. OutlookFinish turns the result into fans and risk rows labelled with calendar years. The
 * remaining tests cover OutlookPageFrom and OutlookSnapshot, which fill the page from a workspace
 * and freeze its start state; when an estimate's spread is offered; and what a refresh keeps when
 * the area stays the same or changes.
 */
#include "app/area/AreaImport.h"
#include "app/estimation/Estimation.h"
#include "app/estimation/LikelihoodHandlers.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "outlook/OutlookView.h"
#include "support/AreaSession.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace ravik;

namespace {

// Only page slots 0 and 2 are used. The fields are, in order: used, quota, calf percent, bull
// percent, quota flag, rule, rule start and rule end. Quota "2,5" uses a decimal comma.
OutlookPage twoAlternatives()
{
    OutlookPage page;
    page.alternatives[0] = {true, "2,5", "50", "55", true, 0, "", ""};
    page.alternatives[2] = {true, "4.0", "40", "60", false, 0, "", ""};
    page.runs = "20";
    page.years = "3";
    return page;
}

// Gives five winter-density points from median − 2 to median + 2, a harvest median of 10 × year
// and 1,250,000 kg of meat per season.
OutlookSeason season(int year, double median, double risk)
{
    OutlookSeason s;
    s.year = year;
    s.bands[static_cast<std::size_t>(OutlookQuantity::WinterDensity)] = {median - 2, median - 1, median, median + 1,
                                                                         median + 2};
    s.bands[static_cast<std::size_t>(OutlookQuantity::HarvestTotal)].p50 = 10.0 * year;
    s.pBelowThreshold = risk;
    s.expectedMeatKg = 1250000;
    return s;
}

} // namespace

TEST(OutlookView, BeginReadsTheUsedAlternativesAndSettings)
{
    OutlookPage page = twoAlternatives();
    page.threshold = "3,5";
    page.alternatives[2].rule = 4;
    page.alternatives[2].ruleFrom = "2";
    // Surrounding spaces are trimmed, so " 4 " reads as 4.
    page.alternatives[2].ruleTo = " 4 ";
    page.alternatives[0].ruleFrom = "nonsens"; // no rule chosen: the interval is not read
    page.goalLow = "8";
    page.goalHigh = "14,5";
    page.estimateSpread = 1.4;
    page.useSpread = true;
    const auto request = OutlookBegin(page);
    ASSERT_TRUE(request) << page.status;
    ASSERT_EQ(request->choices.size(), 2u);
    // The request remembers which page slots its choices came from, since unused slots are
    // skipped.
    EXPECT_EQ(request->alternatives, (std::vector<int>{0, 2}));
    EXPECT_FLOAT_EQ(*request->choices[0].quotaPerKha, 2.5f);
    EXPECT_EQ(*request->choices[1].calfSharePct, 40u);
    // Percent fields become shares: "60" gives 0.6.
    EXPECT_FLOAT_EQ(*request->choices[1].bullShare, 0.6f);
    EXPECT_FALSE(request->choices[1].kvotering);
    EXPECT_EQ(request->settings.runs, 20);
    EXPECT_EQ(request->settings.years, 3);
    EXPECT_DOUBLE_EQ(*request->settings.threshold, 3.5);
    EXPECT_TRUE(request->choices[0].rules.empty());
    ASSERT_EQ(request->choices[1].rules.size(), 1u);
    EXPECT_EQ(request->choices[1].rules[0].row, 4);
    EXPECT_EQ(request->choices[1].rules[0].low, 2);
    EXPECT_EQ(request->choices[1].rules[0].high, 4);
    EXPECT_EQ(request->settings.goalInterval, (std::pair{8.0, 14.5}));
    EXPECT_DOUBLE_EQ(request->settings.densitySpread, 1.4);
    EXPECT_TRUE(page.running);
    EXPECT_FALSE(page.canStart());
    EXPECT_TRUE(page.canCancel());
    // The total number of futures is runs × used alternatives: 20 × 2 = 40.
    EXPECT_EQ(page.total, 40);
    EXPECT_FALSE(OutlookBegin(page)) << "a second run while one is going";

    // Without the tick, or without an estimate, every future starts from the state as it is;
    // without goal fields there is no goal.
    for (const std::optional<double> spread : {std::optional<double>(1.4), std::optional<double>()}) {
        OutlookPage other = twoAlternatives();
        other.estimateSpread = spread;
        other.useSpread = !spread;
        const auto plain = OutlookBegin(other);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->settings.densitySpread, 0);
        EXPECT_FALSE(plain->settings.goalInterval);
    }
}

TEST(OutlookView, BadInputGivesASwedishMessageAndNoRun)
{
    // Each case breaks one field of an otherwise valid page; the status must begin with the
    // message, and the page must not be marked running.
    const struct
    {
        void (*edit)(OutlookPage&);
        const char* message;
    } cases[] = {
        {[](OutlookPage& p) { p.alternatives[0].quota = "mycket"; }, "Alternativ 1: tilldelningen"},
        {[](OutlookPage& p) { p.alternatives[2].calves = "120"; }, "Alternativ 3: andelen kalv"},
        {[](OutlookPage& p) { p.alternatives[0].bulls = ""; }, "Alternativ 1: andelen tjur"},
        {[](OutlookPage& p) { p.runs = "2,5"; }, "Antal framtider"},
        {[](OutlookPage& p) { p.years = "0"; }, "År framåt"},
        {[](OutlookPage& p) {
             // Each value is allowed alone; only their product is rejected.
             p.runs = "10000";
             p.years = "21";
         },
         "Antal framtider gånger år framåt"},
        {[](OutlookPage& p) { p.threshold = "-1"; }, "Tröskeln"},
        {[](OutlookPage& p) { p.alternatives[0].used = p.alternatives[2].used = false; }, "Välj minst ett"},
        {[](OutlookPage& p) { p.alternatives[2].rule = 1; }, "Alternativ 3: regelns intervall ska börja på"},
        {[](OutlookPage& p) {
             p.alternatives[0].rule = 3;
             p.alternatives[0].ruleFrom = "21";
             p.alternatives[0].ruleTo = "21";
         },
         "Alternativ 1: regelns intervall ska börja på ett heltal 1 till 20"},
        {[](OutlookPage& p) {
             p.alternatives[0].rule = 2;
             // The end must be at least the start, so a start of 5 allows 5 to 21.
             p.alternatives[0].ruleFrom = "5";
             p.alternatives[0].ruleTo = "4";
         },
         "Alternativ 1: regelns intervall ska sluta på ett heltal 5 till 21"},
        {[](OutlookPage& p) {
             p.alternatives[0].rule = 4;
             p.alternatives[0].ruleFrom = "2,5";
             p.alternatives[0].ruleTo = "4";
         },
         "Alternativ 1: regelns intervall ska börja"},
        {[](OutlookPage& p) { p.goalLow = "8"; }, "Ange både lägsta och högsta"},
        {[](OutlookPage& p) {
             p.goalLow = "8";
             p.goalHigh = "-1";
         },
         "Målets vintertätheter ska vara 0 till 1000"},
        {[](OutlookPage& p) {
             p.goalLow = "9";
             p.goalHigh = "8,5";
         },
         "Målets lägsta vintertäthet får inte vara större"},
    };
    for (const auto& c : cases) {
        OutlookPage page = twoAlternatives();
        c.edit(page);
        EXPECT_FALSE(OutlookBegin(page)) << c.message;
        // An rfind anchored at position 0 is a prefix test.
        EXPECT_EQ(page.status.rfind(c.message, 0), 0u) << page.status;
        EXPECT_FALSE(page.running);
    }
}

TEST(OutlookView, ResultsBecomeFansAndRiskRows)
{
    OutlookPage page = twoAlternatives();
    page.goalLow = "4";
    page.goalHigh = "9";
    page.firstYear = 2024;
    const auto request = OutlookBegin(page);
    ASSERT_TRUE(request);
    // Progress only updates the counter; total stays as OutlookBegin set it.
    OutlookProgressUpdate(page, 7, 40);
    EXPECT_EQ(page.done, 7);

    OutlookResult result;
    result.threshold = 3;
    result.alternatives.resize(2);
    result.alternatives[0].seasons = {season(1, 8, 0), season(2, 7, 0.05), season(3, 6, 0.125)};
    result.alternatives[1].seasons = {season(1, 5, 0.2), season(2, 4, 0.5), season(3, 3, 0.75)};
    result.alternatives[0].seasons[2].pWithinGoal = 0.875;
    OutlookFinish(page, *request, result);

    EXPECT_FALSE(page.running);
    ASSERT_EQ(page.fans.size(), 2u);
    EXPECT_EQ(page.fans[1].alternative, 2);
    // Season numbers become calendar years counted from firstYear: 1 → 2024, 3 → 2026.
    EXPECT_EQ(page.fans[0].years, (std::vector<int>{2024, 2025, 2026})) << "calendar years";
    EXPECT_DOUBLE_EQ(page.fans[1].bands[2].p50, 3);
    EXPECT_DOUBLE_EQ(page.fans[1].bands[2].p2_5, 1);
    ASSERT_EQ(page.risks.size(), 2u);
    EXPECT_EQ(page.risks[0].alternative, "Alternativ 1");
    EXPECT_EQ(page.risks[1].alternative, "Alternativ 3");
    // The risk column shows the last season's share (0.125) as a percentage with a decimal comma.
    EXPECT_EQ(page.risks[0].risk, "12,5 %");  // the last year's risk
    // The yearly harvest medians are 10, 20 and 30, with a mean of 20.
    EXPECT_EQ(page.risks[1].harvest, "20");   // the mean of the yearly medians
    // Three seasons of 1,250,000 kg make 3,750,000 kg, shown as 3750,0 tonnes.
    EXPECT_EQ(page.risks[1].meat, "3750,0"); // tonnes, summed over the years, never in exponent form
    // Only the last season's goal share is shown; the second alternative has none, so it shows
    // "-".
    EXPECT_EQ(page.risks[0].withinGoal, "87,5 %");
    EXPECT_EQ(page.risks[1].withinGoal, "-") << "no share given";
    const auto headers = OutlookRiskHeaders(page);
    ASSERT_EQ(headers.size(), 5u);
    // The headers name the last year for the risk and the whole span for the goal.
    EXPECT_EQ(headers[1], "Risk att understiga tröskeln år 2026");
    EXPECT_EQ(headers[4], "Chans att hålla målet år 2024–2026");
    EXPECT_EQ(page.goalUsed, (std::pair{4.0, 9.0}));
}

TEST(OutlookView, AStoppedRunLeavesNeitherResultsNorProgress)
{
    OutlookPage page = twoAlternatives();
    OutlookFan old;
    old.years = {1};
    page.fans.push_back(old);
    page.risks.push_back({});
    page.goalUsed = std::pair{1.0, 2.0};
    const auto request = OutlookBegin(page);
    ASSERT_TRUE(request);
    EXPECT_TRUE(page.fans.empty() && page.risks.empty() && !page.goalUsed) << "the results of the fields before";
    OutlookProgressUpdate(page, 12, 40);
    EXPECT_TRUE(OutlookCancel(page));
    EXPECT_EQ(page.status, "Avbryter …");
    OutlookResult cancelled;
    cancelled.cancelled = true;
    // A cancelled result leaves no fans and resets both counters.
    OutlookFinish(page, *request, cancelled);
    EXPECT_FALSE(page.running);
    EXPECT_EQ(page.status, "Beräkningen avbröts.");
    EXPECT_TRUE(page.fans.empty());
    EXPECT_EQ(page.done, 0);
    EXPECT_EQ(page.total, 0);
    // Cancel reports false when no run is going.
    EXPECT_FALSE(OutlookCancel(page)) << "nothing to stop";
    ASSERT_TRUE(OutlookBegin(page));
    // An empty result, after a fresh begin, reports that the model did not finish.
    OutlookFinish(page, *request, std::nullopt);
    EXPECT_EQ(page.status.rfind("Modellen blev inte klar", 0), 0u);
}

TEST(OutlookView, TheFirstAlternativeIsThePageJagaAndTheSnapshotStartsTheFutures)
{
    test::TestWorkspace t;
    t.firstStart();
    t.ws.infoFlags.fill(0);
    // Timers are moved forward before pressing so the presses are not held back by pending work.
    t.ws.timers.advanceTo(t.ws.timers.now() + 1500);
    for (int season = 0; season < 2; ++season)
        ASSERT_FALSE(PressNextSeason(t.ws, {}));
    t.ws.targets.QuotaPerKha = 2.4f;
    t.ws.model.CalfShareTarget = 45;
    t.ws.targets.BullShareTarget = 0.6f;
    t.ws.controls.set(ControlId::chk_kvotering, 0);
    t.ws.rules.TwinCalfRule = {false, true, 2, 3}; // off: not taken
    t.ws.rules.CowRule = {true, true, 4, 9};
    t.ws.rules.AntlerRule = {true, true, 1, 6}; // the alternative holds one rule: the first
    const OutlookPage page = OutlookPageFrom(t.ws);
    EXPECT_TRUE(page.alternatives[0].used);
    EXPECT_EQ(page.alternatives[0].quota, "2,4");
    EXPECT_EQ(page.alternatives[0].calves, "45");
    EXPECT_EQ(page.alternatives[0].bulls, "60");
    EXPECT_FALSE(page.alternatives[0].kvotering);
    // Rule 3 with 4..9 are the cow rule's values; the antler rule, though on, is not taken.
    EXPECT_EQ(page.alternatives[0].rule, 3);
    EXPECT_EQ(page.alternatives[0].ruleFrom, "4");
    EXPECT_EQ(page.alternatives[0].ruleTo, "9");
    for (std::size_t a = 1; a < page.alternatives.size(); ++a) {
        EXPECT_FALSE(page.alternatives[a].used);
        // Unused alternatives are prefilled with the same values as the first.
        EXPECT_EQ(page.alternatives[a].quota, "2,4") << "the others start as the page too";
        EXPECT_EQ(page.alternatives[a].rule, 3);
    }
    EXPECT_EQ(page.areaName, "");
    EXPECT_EQ(OutlookTitle(page), "Prognos med osäkerhet – Inget område");
    // The first future season is the one after the latest the year chart shows.
    const auto& seasons = t.ws.view.chart(ChartId::Chart5).series[0].points;
    ASSERT_FALSE(seasons.empty());
    // The first future season follows the last point of the year chart.
    EXPECT_EQ(page.firstYear, static_cast<int>(seasons.back().x) + 1);
    EXPECT_FALSE(OutlookPageOutdated(page, t.ws));

    // The futures start from the snapshot, not from the workspace as it goes on changing.
    const OutlookSnapshot snapshot(t.ws);
    ASSERT_TRUE(snapshot.ok());
    const double density = t.ws.model.WinterDensity;
    // Zeroing the live density after the snapshot must not change where the futures start.
    t.ws.model.WinterDensity = 0;
    OutlookSettings settings;
    settings.runs = 3;
    settings.years = 2;
    settings.threads = 2;
    const auto result = RunOutlook(snapshot.start(), {HuntChoice{2.0f, 50u, 0.5f, true, {}}}, settings);
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->startDensity, density);
    ASSERT_EQ(result->alternatives.at(0).seasons.size(), 2u);
    EXPECT_GT(result->alternatives[0].seasons[1].bands[0].p50, 0);
}

TEST(OutlookView, AnEstimatedAreaOffersItsSpreadAndTheFuturesStartFromIt)
{
    test::TestWorkspace t;
    t.firstStart();
    // Without a loaded area there is no estimate, so no spread is offered and the text says one is
    // needed.
    EXPECT_FALSE(OutlookPageFrom(t.ws).estimateSpread) << "no area";
    EXPECT_EQ(OutlookSpreadText(OutlookPageFrom(t.ws)), "Osäker starttäthet (kräver en skattning av området)");

    test::FakeServer server;
    t.ws.infoFlags.fill(0);
    t.ws.timers.advanceTo(t.ws.timers.now() + 1500);
    t.ws.serverGet = server.source();
    ASSERT_TRUE(LoadAreaNames(t.ws));
    NyttOmrade(t.ws, 1, 0);
    // Runs the timers until the estimation chain goes idle, with a time limit, then requires a
    // loaded area.
    ASSERT_TRUE(t.ws.timers.runWhile([&] { return EstimationChainBusy(t.ws); }, t.ws.timers.now() + 1200000));
    ASSERT_TRUE(t.ws.model.AreaLoaded);
    const double spread = t.ws.calibration.estimation.DensitySpread;
    OutlookPage page = OutlookPageFrom(t.ws);
    ASSERT_TRUE(page.estimateSpread);
    EXPECT_EQ(*page.estimateSpread, spread);
    EXPECT_TRUE(page.useSpread);
    EXPECT_EQ(OutlookSpreadText(page),
              "Osäker starttäthet (± " + F4(spread, 1) + " älgar per 1000 ha från skattningen)");

    // The futures continue after the replay under the alternative's quota, from densities
    // spread around the estimate.
    page.alternatives[0].quota = "0,5";
    // A heavier second alternative: quota 2, halves of calves and bulls, and rule 3 over 1..21.
    page.alternatives[1] = {true, "2", "50", "50", true, 3, "1", "21"};
    page.runs = "12";
    page.years = "2";
    const auto request = OutlookBegin(page);
    ASSERT_TRUE(request) << page.status;
    const OutlookSnapshot snapshot(t.ws);
    const auto result = RunOutlook(snapshot.start(), request->choices, request->settings);
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->startDensity, t.ws.model.WinterDensity);
    const auto& light = result->alternatives[0].seasons[0];
    const auto& heavy = result->alternatives[1].seasons[0];
    constexpr auto winter = static_cast<std::size_t>(OutlookQuantity::WinterDensity);
    constexpr auto cows = static_cast<std::size_t>(OutlookQuantity::HarvestCows);
    // A start spread around the estimate widens the first season's fan by more than half the
    // spread.
    EXPECT_GT(light.bands[winter].p97_5 - light.bands[winter].p2_5, spread / 2);
    EXPECT_LT(heavy.bands[winter].p50, light.bands[winter].p50);
    EXPECT_EQ(heavy.bands[cows].p97_5, 0) << "cows spared all season";

    // Continuing from Ravik's likelihood estimate, the ± comes from its 95 % interval.
    auto likelihood = std::make_shared<LikelihoodEstimate>();
    likelihood->ok = true;
    // The position is shifted by 5 so the likelihood estimate differs from the current settings.
    likelihood->densityPosition = t.ws.controls[ControlId::Trk_density] + 5;
    likelihood->capacityPosition = t.ws.controls[ControlId::Trk_barkraftovrig];
    likelihood->fit.winter95 = {10, 14};
    t.ws.likelihood.estimate = likelihood;
    t.ws.likelihood.owner = CurrentEstimateOwner(t.ws);
    ChooseEstimateSource(t.ws, EstimateSource::Likelihood);
    ASSERT_TRUE(t.ws.timers.runWhile([&] { return EstimationChainBusy(t.ws); }, t.ws.timers.now() + 60000));
    const OutlookPage chosen = OutlookPageFrom(t.ws);
    ASSERT_TRUE(chosen.estimateSpread);
    // The spread is the interval width over 1.96: (14 − 10) / 1.96.
    EXPECT_DOUBLE_EQ(*chosen.estimateSpread, 4 / 1.96);
}

TEST(OutlookView, OnlyAFinishedEstimateOffersItsSpreadAndThePageNamesTheArea)
{
    test::TestWorkspace t;
    t.firstStart();
    test::FakeServer server;
    t.ws.infoFlags.fill(0);
    t.ws.timers.advanceTo(t.ws.timers.now() + 1500);
    t.ws.serverGet = server.source();
    ASSERT_TRUE(LoadAreaNames(t.ws));
    NyttOmrade(t.ws, 1, 0);
    const auto estimating = [&] { return EstimationChainBusy(t.ws); };
    const EstimationState& e = t.ws.calibration.estimation;
    // Waits until three evaluations are done, so the estimation is still under way.
    ASSERT_TRUE(t.ws.timers.runWhile([&] { return e.Evaluations < 3; }, t.ws.timers.now() + 600000));
    EXPECT_FALSE(OutlookEstimateSpread(t.ws)) << "an estimation under way";

    // "Avbryt": the replay goes on from the best settings so far, but their spread is an
    // intermediate value.
    t.ws.hooks.cancelEstimation();
    ASSERT_TRUE(t.ws.timers.runWhile(estimating, t.ws.timers.now() + 600000));
    ASSERT_TRUE(t.ws.model.HuntMode);
    ASSERT_EQ(e.BestDensityPosition, t.ws.controls[ControlId::Trk_density]);
    EXPECT_FALSE(OutlookEstimateSpread(t.ws)) << "a stopped estimation";
    EXPECT_FALSE(OutlookPageFrom(t.ws).useSpread);

    // A second estimation that runs to the end is the one whose spread is offered.
    t.ws.hooks.startEstimation();
    ASSERT_TRUE(t.ws.timers.runWhile(estimating, t.ws.timers.now() + 1200000));
    const OutlookPage page = OutlookPageFrom(t.ws);
    ASSERT_TRUE(page.estimateSpread) << "the estimation finished";
    EXPECT_EQ(*page.estimateSpread, e.DensitySpread);
    EXPECT_EQ(page.areaName, "Testområdet, Stockholms län");
    EXPECT_EQ(OutlookTitle(page), "Prognos med osäkerhet – Testområdet, Stockholms län");
    const auto& seasons = t.ws.view.chart(ChartId::Chart5).series[0].points;
    ASSERT_FALSE(seasons.empty());
    EXPECT_EQ(page.firstYear, static_cast<int>(seasons.back().x) + 1) << "the season after the replay's last";
    EXPECT_EQ(page.firstYear, 2024) << "the test area's history ends with 2023";

    // Another season in the main window: the page no longer says where a run starts.
    EXPECT_FALSE(OutlookPageOutdated(page, t.ws));
    // One more season moves the start, so the page is outdated and a fresh page begins a year
    // later.
    ASSERT_FALSE(PressNextSeason(t.ws, {}));
    EXPECT_TRUE(OutlookPageOutdated(page, t.ws));
    EXPECT_EQ(OutlookPageFrom(t.ws).firstYear, 2025);
}

TEST(OutlookView, ARefreshKeepsTheTypedSettingsOfTheSameAreaAndOnlyTheFuturesOfAnother)
{
    test::AreaSession s;
    s.ws().view.countyEntries[1] = {"Motala och del av Linköping", "Ydre"};
    s.choose();
    s.runTimers();
    OutlookPage typed = OutlookPageFrom(s.ws());
    EXPECT_EQ(typed.areaName, "Motala och del av Linköping, Stockholms län") << "whole names, as the area label";
    EXPECT_EQ(OutlookTitle(typed), "Prognos med osäkerhet – Motala och del av Linköping, Stockholms län");
    typed.runs = "50";
    typed.years = "3";
    typed.goalLow = "10";
    typed.goalHigh = "12";
    typed.threshold = "4";
    typed.plan.fields.floor = "5";
    typed.alternatives[1].used = true;
    typed.status = "Klar";
    typed.fans.push_back({});

    // On the same area a refresh keeps every typed field but clears the status and old results.
    const OutlookPage same = OutlookPageRefreshed(typed, s.ws());
    EXPECT_EQ(same.runs, "50");
    EXPECT_EQ(same.years, "3");
    EXPECT_EQ(same.goalLow + "–" + same.goalHigh, "10–12");
    EXPECT_EQ(same.plan.fields.floor, "5");
    EXPECT_TRUE(same.status.empty() && same.fans.empty());

    // Choosing another area makes the refreshed page take every field from a fresh page except the
    // number of futures. It also clears the extra alternative and explains the change in the
    // status.
    NyttOmrade(s.ws(), 1, 1);
    s.runTimers();
    ASSERT_TRUE(OutlookAreaChanged(typed, s.ws()));
    const OutlookPage other = OutlookPageRefreshed(typed, s.ws());
    const OutlookPage fresh = OutlookPageFrom(s.ws());
    EXPECT_EQ(other.areaName, "Ydre, Stockholms län");
    EXPECT_EQ(other.runs, "50") << "the number of futures suits any area";
    for (const auto& [kept, expected] : {std::pair{other.years, fresh.years}, {other.goalLow, fresh.goalLow},
                                         {other.goalHigh, fresh.goalHigh}, {other.threshold, fresh.threshold},
                                         {other.plan.fields.floor, fresh.plan.fields.floor}})
        EXPECT_EQ(kept, expected);
    EXPECT_FALSE(other.alternatives[1].used);
    EXPECT_TRUE(other.fans.empty());
    EXPECT_EQ(other.status, "Nytt område: Ydre, Stockholms län. Fälten, målet och resultaten hörde till förra "
                            "området och är hämtade på nytt; bara Antal framtider (50) är kvar.");
}
