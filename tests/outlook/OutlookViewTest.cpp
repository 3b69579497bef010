#include "outlook/OutlookView.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

using namespace ravik;

namespace {

OutlookPage twoAlternatives()
{
    OutlookPage page;
    page.alternatives[0] = {true, "2,5", "50", "55", true};
    page.alternatives[2] = {true, "4.0", "40", "60", false};
    page.runs = "20";
    page.years = "3";
    return page;
}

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
    const auto request = OutlookBegin(page);
    ASSERT_TRUE(request);
    ASSERT_EQ(request->choices.size(), 2u);
    EXPECT_EQ(request->alternatives, (std::vector<int>{0, 2}));
    EXPECT_FLOAT_EQ(*request->choices[0].quotaPerKha, 2.5f);
    EXPECT_EQ(*request->choices[1].calfSharePct, 40u);
    EXPECT_FLOAT_EQ(*request->choices[1].bullShare, 0.6f);
    EXPECT_FALSE(request->choices[1].kvotering);
    EXPECT_EQ(request->settings.runs, 20);
    EXPECT_EQ(request->settings.years, 3);
    EXPECT_DOUBLE_EQ(*request->settings.threshold, 3.5);
    EXPECT_TRUE(page.running);
    EXPECT_FALSE(page.canStart());
    EXPECT_TRUE(page.canCancel());
    EXPECT_EQ(page.total, 40);
    EXPECT_FALSE(OutlookBegin(page)) << "a second run while one is going";
}

TEST(OutlookView, BadInputGivesASwedishMessageAndNoRun)
{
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
             p.runs = "10000";
             p.years = "21";
         },
         "Antal framtider gånger år framåt"},
        {[](OutlookPage& p) { p.threshold = "-1"; }, "Tröskeln"},
        {[](OutlookPage& p) { p.alternatives[0].used = p.alternatives[2].used = false; }, "Välj minst ett"},
    };
    for (const auto& c : cases) {
        OutlookPage page = twoAlternatives();
        c.edit(page);
        EXPECT_FALSE(OutlookBegin(page)) << c.message;
        EXPECT_EQ(page.status.rfind(c.message, 0), 0u) << page.status;
        EXPECT_FALSE(page.running);
    }
}

TEST(OutlookView, ResultsBecomeFansAndRiskRows)
{
    OutlookPage page = twoAlternatives();
    const auto request = OutlookBegin(page);
    ASSERT_TRUE(request);
    OutlookProgressUpdate(page, 7, 40);
    EXPECT_EQ(page.done, 7);

    OutlookResult result;
    result.threshold = 3;
    result.alternatives.resize(2);
    result.alternatives[0].seasons = {season(1, 8, 0), season(2, 7, 0.05), season(3, 6, 0.125)};
    result.alternatives[1].seasons = {season(1, 5, 0.2), season(2, 4, 0.5), season(3, 3, 0.75)};
    OutlookFinish(page, *request, result);

    EXPECT_FALSE(page.running);
    ASSERT_EQ(page.fans.size(), 2u);
    EXPECT_EQ(page.fans[1].alternative, 2);
    EXPECT_EQ(page.fans[0].years, (std::vector<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(page.fans[1].bands[2].p50, 3);
    EXPECT_DOUBLE_EQ(page.fans[1].bands[2].p2_5, 1);
    ASSERT_EQ(page.risks.size(), 2u);
    EXPECT_EQ(page.risks[0].alternative, "Alternativ 1");
    EXPECT_EQ(page.risks[1].alternative, "Alternativ 3");
    EXPECT_EQ(page.risks[0].risk, "12,5 %");  // the last year's risk
    EXPECT_EQ(page.risks[1].harvest, "20");   // the mean of the yearly medians
    EXPECT_EQ(page.risks[1].meat, "3750,0"); // tonnes, summed over the years, never in exponent form
    EXPECT_EQ(OutlookRiskHeaders(page)[1], "Risk att vinterstammen understiger tröskeln år 3");
}

TEST(OutlookView, ACancelledRunKeepsThePreviousResults)
{
    OutlookPage page = twoAlternatives();
    OutlookFan old;
    old.years = {1};
    page.fans.push_back(old);
    const auto request = OutlookBegin(page);
    ASSERT_TRUE(request);
    EXPECT_TRUE(OutlookCancel(page));
    EXPECT_EQ(page.status, "Avbryter …");
    OutlookResult cancelled;
    cancelled.cancelled = true;
    OutlookFinish(page, *request, cancelled);
    EXPECT_FALSE(page.running);
    EXPECT_EQ(page.status, "Beräkningen avbröts.");
    EXPECT_EQ(page.fans.size(), 1u);
    EXPECT_FALSE(OutlookCancel(page)) << "nothing to stop";
    ASSERT_TRUE(OutlookBegin(page));
    OutlookFinish(page, *request, std::nullopt);
    EXPECT_EQ(page.status.rfind("Modellen blev inte klar", 0), 0u);
}

TEST(OutlookView, TheFirstAlternativeIsThePageJagaAndTheSnapshotStartsTheFutures)
{
    test::TestWorkspace t;
    t.firstStart();
    t.ws.targets.QuotaPerKha = 2.4f;
    t.ws.model.CalfShareTarget = 45;
    t.ws.targets.BullShareTarget = 0.6f;
    t.ws.controls.set(ControlId::chk_kvotering, 0);
    const OutlookPage page = OutlookPageFrom(t.ws);
    EXPECT_TRUE(page.alternatives[0].used);
    EXPECT_FALSE(page.alternatives[1].used);
    EXPECT_EQ(page.alternatives[0].quota, "2,4");
    EXPECT_EQ(page.alternatives[0].calves, "45");
    EXPECT_EQ(page.alternatives[0].bulls, "60");
    EXPECT_FALSE(page.alternatives[0].kvotering);

    // The futures start from the snapshot, not from the workspace as it goes on changing.
    const OutlookSnapshot snapshot(t.ws);
    ASSERT_TRUE(snapshot.ok());
    const double density = t.ws.model.WinterDensity;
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
