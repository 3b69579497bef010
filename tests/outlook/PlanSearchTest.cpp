// The harvest planner: its goal, its search on a case whose answer is known, its independence of
// the number of threads, its stop, and what the window makes of its answer.
#include "app/state/Workspace.h"
#include "outlook/OutlookView.h"
#include "outlook/PlanSearch.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace ravik;

namespace {

// Builds a season with only the four quantities the goal tests read. Winter density varies per
// call, while bull share and calves per cow take their defaults unless a case changes them.
FutureSeason season(double winter, double bullShare = 0.4, double calvesPerCow = 0.7)
{
    FutureSeason s;
    // Values are indexed by the OutlookQuantity enumerator cast to a size, so each quantity has a
    // fixed slot in the array.
    s.values[static_cast<std::size_t>(OutlookQuantity::WinterDensity)] = winter;
    s.values[static_cast<std::size_t>(OutlookQuantity::SummerBullShare)] = bullShare;
    s.values[static_cast<std::size_t>(OutlookQuantity::CalvesPerCow)] = calvesPerCow;
    s.values[static_cast<std::size_t>(OutlookQuantity::HarvestTotal)] = 10;
    return s;
}

// A first start made once; every future copies it.
struct Started
{
    test::TestWorkspace t;
    // firstStart runs once in the constructor, and every future made through start() then copies
    // that one started state.
    Started() { t.firstStart(); }
    OutlookStart start() const
    {
        // The callable ignores its string argument and copies t.ws into the future's workspace. It
        // captures this, so it must not outlive its Started.
        return [this](Workspace& ws, const std::string&) { return ws.copyStateFrom(t.ws); };
    }
};

} // namespace

TEST(PlanGoal, AFutureMeetsTheGoalOnlyWhenEveryPartHolds)
{
    // The fields in order are low, high, minimum bull share, minimum calves per cow and floor. The
    // last three are optional and start unset.
    PlanGoal goal{8, 10, std::nullopt, std::nullopt, std::nullopt};
    const std::vector<FutureSeason> inside{season(12), season(5), season(9)};
    EXPECT_TRUE(MeetsGoal(inside, goal)); // only the last season's density counts for the interval
    // 10.5 lies above the high limit of 10 in the last season, so the goal fails although the
    // first season was inside.
    EXPECT_FALSE(MeetsGoal({season(9), season(10.5)}, goal));
    EXPECT_FALSE(MeetsGoal({season(9), season(7.9)}, goal));
    EXPECT_TRUE(MeetsGoal({season(8)}, goal)); // the limits belong to the goal
    // An empty future has no last season to judge, and it does not meet the goal.
    EXPECT_FALSE(MeetsGoal({}, goal));
    goal.floor = 6; // ... but the floor holds in every season
    // The middle season of inside is 5, under the floor of 6, so inside now fails even though its
    // last season is 9.
    EXPECT_FALSE(MeetsGoal(inside, goal));
    EXPECT_TRUE(MeetsGoal({season(7), season(9)}, goal));
    goal.minBullShare = 0.45;
    // 0.44 in the last season misses 0.45 even though everything else holds.
    EXPECT_FALSE(MeetsGoal({season(7), season(9, 0.44)}, goal));
    // The first season's bull share of 0.1 is ignored, so the bull share is read from the last
    // season only, like the interval.
    EXPECT_TRUE(MeetsGoal({season(7, 0.1), season(9, 0.45)}, goal));
    goal.minCalvesPerCow = 0.8;
    EXPECT_FALSE(MeetsGoal({season(9, 0.5, 0.79)}, goal));
    // 0.8 exactly passes, so the calves-per-cow minimum is inclusive, like the interval limits.
    EXPECT_TRUE(MeetsGoal({season(9, 0.5, 0.8)}, goal));
    // The smooth score follows the goal: high inside, low outside.
    EXPECT_GT(GoalScore({season(9, 0.5, 0.9)}, goal), 0.9);
    // 12 is 2 above the high limit, and the score there must already be under 0.01.
    EXPECT_LT(GoalScore({season(12, 0.5, 0.9)}, goal), 0.01);
}

TEST(PlanGoal, BadGoalsAreNamedInSwedish)
{
    const struct
    {
        // The goal to check and a fragment its Swedish problem text must contain.
        PlanGoal goal;
        const char* says;
    } cases[] = {
        {{10, 8, {}, {}, {}}, "lägsta vintertäthet får inte vara större"},
        {{-1, 8, {}, {}, {}}, "0 till 30"},
        {{8, 31, {}, {}, {}}, "0 till 30"},
        {{8, 10, 1.2, {}, {}}, "tjurandelen"},
        {{8, 10, {}, -0.1, {}}, "kalvar per ko"},
        {{8, 10, {}, {}, 11}, "Golvet"},
        {{8, 10, {}, {}, 40}, "Golvet"},
    };
    for (const auto& c : cases) {
        const auto problem = PlanGoalProblem(c.goal);
        // ASSERT ends the whole test if a bad goal is accepted, since the next line dereferences
        // problem.
        ASSERT_TRUE(problem) << c.says;
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
    }
    // Equal low and high are accepted, so a zero-width interval is allowed, and a floor of 5 under
    // the interval raises no problem, unlike the floors of 11 and 40 above.
    EXPECT_FALSE(PlanGoalProblem({8, 8, 0.4, 0.7, 5}));
}

TEST(PlanSearch, AGoalOfThePresentDensityGivesThePresentHarvest)
{
    // The present harvest held for three seasons: where its futures end is the goal, and the
    // quota that reaches it is the present one.
    Started s;
    // PlanChoice takes the bull share as a percentage, hence the factor 100 here.
    // present.bullShare holds a fraction again, which is why the bounds below multiply it by 100.
    const HuntChoice present = PlanChoice(PlanBaseFrom(s.t.ws), s.t.ws.targets.QuotaPerKha,
                                          s.t.ws.model.CalfShareTarget, 100.0 * s.t.ws.targets.BullShareTarget);
    OutlookSettings outlook;
    outlook.runs = 60;
    outlook.years = 3;
    outlook.threads = 2;
    // One alternative, the present plan, run for 60 futures over three years to find where its
    // density ends.
    const auto now = RunOutlook(s.start(), {present}, outlook);
    ASSERT_TRUE(now);
    // The median of the first band in the last of the three seasons becomes the centre of the
    // goal.
    const double density = now->alternatives[0].seasons.back().bands[0].p50;

    PlanSettings settings;
    // The goal is ±0.3 around that median: a median of 9.1 gives the goal 8.8–9.4, with no
    // optional parts.
    settings.goal = {density - 0.3, density + 0.3, std::nullopt, std::nullopt, std::nullopt};
    // Calf and bull shares are pinned with low equal to high, so the search can vary only the
    // quota.
    settings.bounds.calves = {*present.calfSharePct, *present.calfSharePct};
    settings.bounds.bulls = {100.0 * *present.bullShare, 100.0 * *present.bullShare};
    settings.runs = 200;
    settings.threads = 2;
    // A fixed seed makes the result of this search repeatable from run to run.
    settings.seed = 11;
    settings.base = present;
    const auto plan = RunPlan(s.start(), settings);
    ASSERT_TRUE(plan);
    ASSERT_FALSE(plan->cancelled);
    // With the shares pinned, the quota that keeps density at its present median must come back
    // within 0.31 of the present quota.
    EXPECT_NEAR(*plan->best.estimate.choice.quotaPerKha, *present.quotaPerKha, 0.31);
    EXPECT_GT(plan->best.estimate.pGoal, 0.8);
    // The largest quota still reaching the level must not fall below the best one, with the same
    // 0.31 slack.
    ASSERT_TRUE(plan->largestAtLevel);
    EXPECT_GE(*plan->largestAtLevel->estimate.choice.quotaPerKha, *plan->best.estimate.choice.quotaPerKha - 0.31);
    // The curve rises to the present quota and falls after it; the answer's seasons are there.
    ASSERT_EQ(plan->curve.size(), 13u);
    // Both ends of the 13-point curve reach the goal in under 5 % of futures, so the probability
    // peaks somewhere inside the range.
    EXPECT_LT(plan->curve.front().pGoal, 0.05);
    EXPECT_LT(plan->curve.back().pGoal, 0.05);
    // settings.years is not set in this test, and the answer carries one harvest row and one
    // winter band for each of three seasons.
    ASSERT_EQ(plan->best.harvest.size(), 3u);
    ASSERT_EQ(plan->best.winter.size(), 3u);
    EXPECT_NEAR(plan->best.winter.back().p50, density, 0.3);
    EXPECT_GT(plan->best.harvest[0].total, 0);
    // Bulls, cows and calves of a season's harvest must add up to its total, within rounding.
    EXPECT_NEAR(plan->best.harvest[0].bulls + plan->best.harvest[0].cows + plan->best.harvest[0].calves,
                plan->best.harvest[0].total, 1e-6);
}

TEST(PlanSearch, TheAnswerIsTheSameOnAnyNumberOfThreadsAndAStopEndsIt)
{
    Started s;
    PlanSettings settings;
    // The goal is density 6–9, bull share at least 0.3 and a floor of 4, with no calves-per-cow
    // part.
    settings.goal = {6, 9, 0.3, std::nullopt, 4};
    settings.runs = 80;
    settings.years = 2;
    settings.base = PlanBaseFrom(s.t.ws);
    // The same settings run once on one thread and once on two. The EXPECT_EQ checks below compare
    // doubles exactly, so the result must not depend on how the work is split.
    settings.threads = 1;
    const auto one = RunPlan(s.start(), settings);
    settings.threads = 2;
    const auto two = RunPlan(s.start(), settings);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->evaluations, two->evaluations);
    EXPECT_EQ(*one->best.estimate.choice.quotaPerKha, *two->best.estimate.choice.quotaPerKha);
    EXPECT_EQ(*one->best.estimate.choice.calfSharePct, *two->best.estimate.choice.calfSharePct);
    EXPECT_EQ(*one->best.estimate.choice.bullShare, *two->best.estimate.choice.bullShare);
    EXPECT_EQ(one->best.estimate.pGoal, two->best.estimate.pGoal);
    EXPECT_EQ(one->best.estimate.expectedHarvest, two->best.estimate.expectedHarvest);
    ASSERT_EQ(one->curve.size(), two->curve.size());
    for (std::size_t i = 0; i < one->curve.size(); ++i)
        EXPECT_EQ(one->curve[i].pGoal, two->curve[i].pGoal);

    // The flag is passed by pointer to RunPlan, which must notice it while the search is running.
    std::atomic<bool> cancel{false};
    double last = 0;
    // The callback gets the share of work done, keeps the largest share seen, and asks for a stop
    // once the share passes 0.1.
    const auto stopped = RunPlan(s.start(), settings, &cancel, [&](double share) {
        last = std::max(last, share);
        if (share > 0.1)
            cancel = true;
    });
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->cancelled);
    // A largest reported share under 0.2 shows the search stopped soon after the request instead
    // of finishing.
    EXPECT_LT(last, 0.2);
}

TEST(PlanView, BadFieldsGiveASwedishMessageAndNoSearch)
{
    const struct
    {
        // Text for the goal's low and high, a setter for the other fields, and the fragment the
        // status must contain.
        const char *low, *high;
        void (*set)(PlanFields&);
        const char* says;
    } cases[] = {
        {"", "10", [](PlanFields&) {}, "Ange målet"},
        {"12", "10", [](PlanFields&) {}, "lägsta vintertäthet"},
        {"8", "35", [](PlanFields&) {}, "0 till 30"},
        {"8", "10", [](PlanFields& f) { f.minBullShare = "120"; }, "tjurandel"},
        {"8", "10", [](PlanFields& f) { f.level = "100"; }, "Sannolikheten"},
        {"8", "10", [](PlanFields& f) { f.years = "2,5"; }, "heltal"},
        {"8", "10", [](PlanFields& f) { f.quotaLow = "5"; f.quotaHigh = "2"; }, "Tilldelning"},
        {"8", "10", [](PlanFields& f) { f.floor = "11"; }, "Golvet"},
    };
    for (const auto& c : cases) {
        // A fresh page for each case, so fields set by one case do not leak into the next.
        OutlookPage page;
        page.goalLow = c.low;
        page.goalHigh = c.high;
        c.set(page.plan.fields);
        // A rejected begin returns no request, writes its message to status and leaves the page
        // not running.
        EXPECT_FALSE(PlanBegin(page)) << c.says;
        EXPECT_NE(page.plan.status.find(c.says), std::string::npos) << page.plan.status;
        EXPECT_FALSE(page.plan.running);
    }
    // A valid page: "10,5" reads as 10.5, an empty bull share field means no bull share part, and
    // the level and years left untouched come out as 0.8 and 3.
    OutlookPage page;
    page.goalLow = "8";
    page.goalHigh = "10,5";
    page.plan.fields.minBullShare = "";
    page.plan.fields.minCalvesPerCow = "0,7";
    const auto request = PlanBegin(page);
    ASSERT_TRUE(request);
    EXPECT_TRUE(page.plan.running);
    // canStart turns false once the plan is marked running.
    EXPECT_FALSE(page.canStart());
    EXPECT_DOUBLE_EQ(request->settings.goal.high, 10.5);
    EXPECT_FALSE(request->settings.goal.minBullShare);
    EXPECT_DOUBLE_EQ(*request->settings.goal.minCalvesPerCow, 0.7);
    EXPECT_DOUBLE_EQ(request->settings.level, 0.8);
    EXPECT_EQ(request->settings.years, 3);
}

TEST(PlanView, TheAnswerFillsTheAlternativesTheSentenceAndTheHarvestTable)
{
    OutlookPage page;
    page.goalLow = "8";
    page.goalHigh = "10";
    page.firstYear = 2027;
    // Alternative 3 is marked used beforehand, so the test can check that finishing the plan
    // clears it.
    page.alternatives[3].used = true;
    auto request = PlanBegin(page);
    ASSERT_TRUE(request);
    PlanResult result;
    // An estimate is a choice, the probability of reaching the goal and the expected harvest. 2.1
    // is printed as "2,1" and 0.84 as "84 %".
    result.best.estimate = {PlanChoice({}, 2.1, 55, 45), 0.84, 300};
    // In each row the first three numbers sum to the fourth: 30 + 20 + 50 = 100.
    result.best.harvest = {{30, 20, 50, 100}, {31, 20, 49, 100}, {29, 21, 50, 100}};
    // largestAtLevel starts as a copy of best, so it shares best's harvest rows, and only its
    // estimate is replaced.
    result.largestAtLevel = result.best;
    result.largestAtLevel->estimate = {PlanChoice({}, 2.6, 50, 40), 0.81, 360};
    result.curve = {{PlanChoice({}, 2, 55, 45), 0.8, 280}, {PlanChoice({}, 3, 55, 45), 0.5, 400}};
    // The year in the sentence is firstYear plus two, the last of the three planned seasons.
    ASSERT_TRUE(PlanFinish(page, *request, result));
    EXPECT_EQ(page.plan.sentence, "Med 2,1 älgar per 1000 ha, 55 % kalv och 45 % tjur av de vuxna når vinterstammen "
                                  "2029 målet 8–10 med 84 % sannolikhet.");
    // The best plan fills alternative 0 and the largest plan at the level fills alternative 1,
    // with its bull percentage written as the text "40".
    EXPECT_TRUE(page.alternatives[0].used);
    EXPECT_EQ(page.alternatives[0].quota, "2,1");
    EXPECT_EQ(page.alternatives[1].quota, "2,6");
    EXPECT_EQ(page.alternatives[1].bulls, "40");
    EXPECT_TRUE(page.alternatives[1].used);
    EXPECT_FALSE(page.alternatives[3].used);
    ASSERT_EQ(page.plan.harvestRows.size(), 3u);
    // Nine cells: the year, then two sets of four. Both sets match here because largestAtLevel was
    // copied from best.
    EXPECT_EQ(page.plan.harvestRows[0], (std::vector<std::string>{"2027", "30", "20", "50", "100", "30", "20", "50",
                                                                    "100"}));
    EXPECT_EQ(page.plan.harvestHeaders.size(), 9u);
    ASSERT_EQ(page.plan.curve.size(), 2u);
    // The curve's second value is the probability as a percentage: 0.5 becomes 50.
    EXPECT_DOUBLE_EQ(page.plan.curve[1].second, 50);
    EXPECT_FALSE(page.plan.running);

    // A goal no plan reaches at the level: the best with its low probability, and it says so.
    request = PlanBegin(page);
    // With no largest plan at the level and a best pGoal of 0.12, below the level of 0.8, the
    // sentence must report failure and quote 12 %.
    result.largestAtLevel.reset();
    result.best.estimate.pGoal = 0.12;
    ASSERT_TRUE(PlanFinish(page, *request, result));
    EXPECT_NE(page.plan.sentence.find("Ingen plan inom gränserna når målet 8–10 år 2029 med minst 80 %"),
              std::string::npos)
        << page.plan.sentence;
    EXPECT_NE(page.plan.sentence.find("12 %"), std::string::npos);
    // Without a largest plan at the level, alternative 1 is left unused this time.
    EXPECT_FALSE(page.alternatives[1].used);
}

TEST(PlanView, AGoalNoPlanReachesNamesTheMissedPartsAndFillsNoAlternative)
{
    OutlookPage page;
    page.goalLow = "10";
    page.goalHigh = "12";
    page.firstYear = 2027;
    page.plan.fields.minBullShare = "40";
    page.plan.fields.minCalvesPerCow = "0,75";
    page.alternatives[0].quota = "2,5";
    auto request = PlanBegin(page);
    ASSERT_TRUE(request) << page.plan.status;
    PlanResult result;
    // A best plan at quota 6 that reaches the whole goal in none of its futures.
    result.best.estimate = {PlanChoice({}, 6, 50, 50), 0.0, 900};
    result.best.harvest = {{30, 20, 50, 100}};
    // Each entry is a part, the share of futures reaching that part alone, and its median. 8.44 is
    // printed as "8,4" and 0.31 as "31,0 %".
    result.best.parts = {{GoalPart::Interval, 0.35, 8.44}, {GoalPart::BullShare, 0.12, 0.31},
                         {GoalPart::CalvesPerCow, 0.0, 0.52}};
    // For interval, bull share and calves per cow in turn, the highest share any plan reached.
    // Only the parts under the level of 0.8, here 0.27 and 0.0, are named as reached by no plan.
    result.partsMostReached = {0.93, 0.27, 0.0};
    // With pGoal 0 the finish fills nothing, so it returns false.
    EXPECT_FALSE(PlanFinish(page, *request, result)) << "nothing to run";
    EXPECT_EQ(page.plan.sentence,
              "Ingen plan inom gränserna når målet 10–12 år 2029 med minst 80 % sannolikhet. Ingen plan når "
              "tjurandel minst 40 % (högst 27 % av framtiderna) och minst 0,75 kalvar per ko (högst 0 % av "
              "framtiderna). Närmast kommer 6,0 älgar per 1000 ha, 50 % kalv och 50 % tjur av de vuxna, som når hela "
              "målet med 0 %. Var för sig når den vinterstammen 2029 inom 10–12 i 35 % (median 8,4), tjurandel minst "
              "40 % i 12 % (median 31,0 %) och minst 0,75 kalvar per ko i 0 % (median 0,52).");
    EXPECT_EQ(page.alternatives[0].quota, "2,5") << "no alternative takes a plan that reaches the goal with 0 %";
    EXPECT_TRUE(page.plan.harvestRows.empty());
    EXPECT_NE(page.plan.status.find("inget alternativ är ifyllt"), std::string::npos) << page.plan.status;

    // Every part reached alone, never together.
    request = PlanBegin(page);
    // Each part now clears 0.8 alone, while best still reaches the whole goal with 0, which calls
    // for the sentence about parts never met together.
    result.partsMostReached = {0.95, 0.9, 0.85};
    PlanFinish(page, *request, result);
    EXPECT_NE(page.plan.sentence.find("Varje del av målet nås för sig, men ingen plan når alla på en gång."),
              std::string::npos)
        << page.plan.sentence;
}

TEST(PlanGoal, EachPartIsMeasuredAlone)
{
    // Two seasons: the first holds only the lowest density and the last holds the final values.
    // The floor must therefore look at every season, and the other parts only at the last.
    const auto future = [](double winter, double bulls, double calves, double lowest) {
        std::vector<FutureSeason> seasons(2);
        seasons[0].values[static_cast<std::size_t>(OutlookQuantity::WinterDensity)] = lowest;
        FutureSeason& last = seasons[1];
        last.values[static_cast<std::size_t>(OutlookQuantity::WinterDensity)] = winter;
        last.values[static_cast<std::size_t>(OutlookQuantity::SummerBullShare)] = bulls;
        last.values[static_cast<std::size_t>(OutlookQuantity::CalvesPerCow)] = calves;
        return seasons;
    };
    // Floor 5 is kept by lowest densities 6 and 7 but not 4, giving 2/3. Each other part is met by
    // exactly one future, giving 1/3. Every median is the middle of three values, such as 9, 11,
    // 13 → 11 and 4, 6, 7 → 6.
    const std::vector<std::vector<FutureSeason>> futures = {future(9, 0.45, 0.5, 4), future(11, 0.35, 0.6, 6),
                                                            future(13, 0.30, 0.8, 7)};
    PlanGoal goal{10, 12, 0.4, 0.75, 5};
    const std::vector<GoalPartReach> parts = GoalPartsReached(futures, goal);
    // One entry per part the goal sets, in the order interval, bull share, calves per cow, floor.
    ASSERT_EQ(parts.size(), 4u);
    const struct
    {
        GoalPart part;
        double share, median;
    } expected[] = {{GoalPart::Interval, 1.0 / 3, 11}, {GoalPart::BullShare, 1.0 / 3, 0.35},
                    {GoalPart::CalvesPerCow, 1.0 / 3, 0.6}, {GoalPart::Floor, 2.0 / 3, 6}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].part, expected[i].part) << i;
        EXPECT_DOUBLE_EQ(parts[i].share, expected[i].share) << i;
        EXPECT_DOUBLE_EQ(parts[i].median, expected[i].median) << i;
    }
    // Every part is met by some future, yet each future misses at least one part, so none meets
    // the goal.
    EXPECT_FALSE(MeetsGoal(futures[0], goal) || MeetsGoal(futures[1], goal) || MeetsGoal(futures[2], goal));
    PlanGoal interval;
    interval.low = 10;
    interval.high = 12;
    // With the optional parts left at their defaults, only the interval is measured.
    EXPECT_EQ(GoalPartsReached(futures, interval).size(), 1u) << "the interval alone";
}
