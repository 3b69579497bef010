/*
 * Tests the two steps of the estimation: BaseEstimationStep turns rounded harvest and calf results
 * against their targets into density and capacity steps. EvaluateReplay folds each replay's
 * evaluation into an EstimationState and returns the next nudge, or Finish. The state carries from
 * call to call, so the order of calls in each test matters: the stable count, best fit, density
 * band, evaluation count and alternation flag all build up across evaluations. The replay helper
 * gives an evaluation that passes the stability test, and each test alters single fields to reach
 * one branch.
 */
#include "calibration/BaseEstimationStep.h"
#include "calibration/EstimationLoop.h"

#include <gtest/gtest.h>

using namespace ravik;

namespace {

TEST(BaseEstimation, StepRules)
{
    // H and R are the model's harvest and calf results, h and r their whole-number targets, and
    // density and capacity the expected steps.
    struct Case
    {
        double H;
        int h;
        double R;
        int r;
        int density, capacity;
        const char* what;
    };
    // Results are rounded before they are compared. In the first case, 29.4 rounds to 29, under
    // 30, and 70.2 rounds to 70, over 68. In the second, 73 is 5 over 68, so capacity falls by 3.
    const Case cases[] = {
        {29.4, 30, 70.2, 68, +1, 0, "too little harvest with too many calves: density up"},
        {30, 30, 73, 68, 0, -3, "calves more than 2 over: capacity − 3"},
        {30, 30, 69.5, 68, 0, -1, "calves at most 2 over: capacity − 1"},
        {33, 30, 68, 68, -3, 0, "harvest more than 2 over: density − 3"},
        {31, 30, 67, 68, -1, 0, "harvest at most 2 over: density − 1"},
        {31, 30, 65, 68, -3, 0, "calves more than 2 under: density − 3"},
        {30, 30, 64, 68, 0, +3, "calves more than 2 under: capacity + 3"},
        {30, 30, 67, 68, 0, +1, "calves at most 2 under: capacity + 1"},
        {29, 30, 68, 68, 0, 0, "only the harvest short: no rule applies"},
    };
    for (const Case& c : cases) {
        const BaseStep s = BaseEstimationStep(c.H, c.h, c.R, c.r);
        EXPECT_FALSE(s.done) << c.what;
        EXPECT_EQ(s.densityStep, c.density) << c.what;
        EXPECT_EQ(s.capacityStep, c.capacity) << c.what;
    }
    // 30.4 rounds to 30 and 67.6 to 68, so both targets are met exactly.
    EXPECT_TRUE(BaseEstimationStep(30.4, 30, 67.6, 68).done) << "rounded results meet the targets";
    // 29.5 rounds to 30 and 68.5 to 68 under round-half-to-even, so this pair also counts as done.
    EXPECT_TRUE(BaseEstimationStep(29.5, 30, 68.5, 68).done) << "halves round to even";
}

ReplayEvaluation replay(double fit, double density = 10)
{
    ReplayEvaluation r;
    r.Modelfit = fit;
    r.WinterDensity = density;
    // The position is ten times the density, truncated, so density 10 gives 100, the
    // BestDensityPosition expected later.
    r.densityPosition = static_cast<int>(density * 10);
    // ReprodAVG 0.3 and SlopeDiff 0.1 lie inside the stability limits; the values 1.2 and -0.6
    // used below fall outside them.
    r.capacityPosition = 200;
    r.ReprodAVG = 0.3;
    r.SlopeDiff = 0.1;
    return r;
}

TEST(EstimationLoop, EndsAfterThirtyCountedEvaluationsWithoutImprovement)
{
    EstimationState e;
    bool applied = false;
    // The first evaluation always beats the empty state's best, and a new best leaves the stable
    // count at 0.
    EXPECT_TRUE(EvaluateReplay(e, replay(0.5, 10), applied).newBest);
    EXPECT_EQ(e.StableCount, 0);
    // Evaluations that fail the stability test do not count.
    ReplayEvaluation unstable = replay(0.4, 9);
    // With a stable-looking evaluation, each worse fit would count toward the finish; these two do
    // not.
    unstable.ReprodAVG = 1.2;
    EXPECT_NE(EvaluateReplay(e, unstable, applied).nudge, EstimationNudge::Finish);
    unstable.ReprodAVG = 0.3;
    unstable.SlopeDiff = -0.6;
    EXPECT_NE(EvaluateReplay(e, unstable, applied).nudge, EstimationNudge::Finish);
    EXPECT_EQ(e.StableCount, 0);
    // Thirty worse fits at densities 10.1 to 13.0 each add one to the stable count, and the finish
    // comes exactly on the thirtieth.
    for (int i = 1; i <= 30; ++i) {
        const EstimationDecision d = EvaluateReplay(e, replay(0.4, 10 + 0.1 * i), applied);
        EXPECT_FALSE(d.newBest);
        EXPECT_EQ(e.StableCount, i);
        EXPECT_EQ(d.nudge == EstimationNudge::Finish, i == 30) << i;
    }
    // 33 evaluations are the first, the two unstable ones and the thirty counted ones. The
    // unstable one at density 9 still sets the low edge of the band.
    EXPECT_EQ(e.Evaluations, 33);
    EXPECT_EQ(e.BestFit, 0.5);
    EXPECT_EQ(e.BestDensityPosition, 100);
    EXPECT_DOUBLE_EQ(e.DensityLow, 9);
    EXPECT_DOUBLE_EQ(e.DensityHigh, 13);
    // The spread is the band's width divided by twice the best fit: (13 − 9) / (2 · 0.5) = 4.
    EXPECT_DOUBLE_EQ(DensitySpreadOf(e), 4 / (2 * 0.5));
    EXPECT_EQ(e.MaxStable, 30);
}

TEST(EstimationLoop, ShortcutForAGoodStoredCalibration)
{
    EstimationState e;
    bool applied = true;
    // A fit of 0.82 with a stored calibration applied (R² 0.85, error 0.5) takes the shortcut.
    // applied is cleared, the count starts at 15, and the band is 6 ± 0.85 · 0.5.
    ReplayEvaluation r = replay(0.82, 6);
    r.storedR2 = 0.85;
    r.storedError = 0.5;
    EvaluateReplay(e, r, applied);
    EXPECT_FALSE(applied);
    EXPECT_EQ(e.StableCount, 15);
    EXPECT_DOUBLE_EQ(e.DensitySpread, 0.5);
    EXPECT_DOUBLE_EQ(e.DensityLow, 6 - 0.85 * 0.5);
    EXPECT_DOUBLE_EQ(e.DensityHigh, 6 + 0.85 * 0.5);
    // Starting from 15, fifteen more counted evaluations reach the finish.
    for (int i = 1; i <= 15; ++i) {
        r.Modelfit = 0.7;
        const EstimationDecision d = EvaluateReplay(e, r, applied);
        EXPECT_EQ(d.nudge == EstimationNudge::Finish, i == 15) << i;
    }
    // 0.85 is the band's width, 2 · 0.85 · 0.5, divided by twice the best fit 0.82.
    EXPECT_DOUBLE_EQ(DensitySpreadOf(e), 0.85 / (2 * 0.82)) << "the spread afresh from the band";

    // Without the stored calibration applied the same fit takes no shortcut.
    EstimationState f;
    // The same evaluation with applied false leaves the count at 0.
    bool notApplied = false;
    EvaluateReplay(f, r, notApplied);
    EXPECT_EQ(f.StableCount, 0);
}

TEST(EstimationLoop, NudgesAlternateAndKeepTheTrendWithinFifteen)
{
    EstimationState e;
    bool applied = false;
    ReplayEvaluation r = replay(0.5);
    // Calls alternate between density nudges, chosen by the sign of ReprodAVG, and site-quality
    // nudges, chosen by the sign of SlopeDiff.
    r.ReprodAVG = -0.2;
    EXPECT_EQ(EvaluateReplay(e, r, applied).nudge, EstimationNudge::DensitySpinUp) << "too few calves: lower density";
    r.SlopeDiff = -0.1;
    EXPECT_EQ(EvaluateReplay(e, r, applied).nudge, EstimationNudge::SiteQualityUp);
    r.ReprodAVG = 0.2;
    EXPECT_EQ(EvaluateReplay(e, r, applied).nudge, EstimationNudge::DensitySpinDown);
    r.SlopeDiff = 0.3;
    EXPECT_EQ(EvaluateReplay(e, r, applied).nudge, EstimationNudge::SiteQualityDown);
    // A slope far below the observed one skips the density and trend nudges.
    r.SlopeDiff = -0.45;
    // A SlopeDiff of -0.45 gives a site-quality nudge even on a density turn.
    EXPECT_EQ(EvaluateReplay(e, r, applied).nudge, EstimationNudge::SiteQualityUp);

    r.ReprodAVG = 0.01;
    r.SlopeDiff = 0.1;
    r.ReprodDiff = -0.3;
    r.capacityTrend = 14.8;
    // Setting AlternateStep before each call forces a capacity-trend nudge. A negative ReprodDiff
    // raises the trend from 14.8, and MaxCapacityTrend holds it at 15.
    for (int i = 0; i < 6; ++i) {
        e.AlternateStep = true;
        const EstimationDecision d = EvaluateReplay(e, r, applied);
        ASSERT_EQ(d.nudge, EstimationNudge::CapacityTrend);
        r.capacityTrend = d.capacityTrend;
        EXPECT_LE(r.capacityTrend, MaxCapacityTrend);
    }
    EXPECT_DOUBLE_EQ(r.capacityTrend, 15);
    r.ReprodDiff = 0.3;
    r.capacityTrend = -14.9;
    e.AlternateStep = true;
    // A positive ReprodDiff lowers the trend instead, and it is held at -15 from -14.9.
    EXPECT_DOUBLE_EQ(EvaluateReplay(e, r, applied).capacityTrend, -15);
}

TEST(EstimationLoop, AShotOutReplayCountsWithoutFitAndRaisesTheDensity)
{
    EstimationState e;
    bool applied = false;
    // A shot-out replay has no fit. Each one still counts toward the thirty and asks for a higher
    // density.
    ReplayEvaluation r = replay(0);
    r.shotOut = true;
    for (int i = 1; i <= 30; ++i) {
        const EstimationDecision d = EvaluateReplay(e, r, applied);
        EXPECT_EQ(d.nudge, i < 30 ? EstimationNudge::RaiseDensity : EstimationNudge::Finish);
    }
    EXPECT_EQ(e.BestFit, 0);
    // With a best fit of 0 the spread falls back to its smallest value, 0.2.
    EXPECT_DOUBLE_EQ(DensitySpreadOf(e), 0.2) << "no fit: the smallest spread";
}

} // namespace

namespace {

TEST(EstimationLoop, EndsWhenNoEvaluationCountsForLong)
{
    EstimationState e;
    bool applied = false;
    EvaluateReplay(e, replay(0.5), applied);
    ReplayEvaluation unstable = replay(0.3);
    unstable.SlopeDiff = -0.8; // a slope the nudges never reach
    int evaluations = 0;
    // Only the first evaluation counts; every later one fails the stability test. The loop counts
    // the calls that do not finish.
    while (EvaluateReplay(e, unstable, applied).nudge != EstimationNudge::Finish && evaluations < 1000)
        ++evaluations;
    // The finish comes on the 120th uncounted evaluation, four times the limit of 30 counted ones.
    EXPECT_EQ(evaluations + 1, 4 * 30);
    EXPECT_EQ(e.StableCount, 0);

    // Without the cap (the method as first written) it would go on.
    EstimationState f;
    // An EvaluationCap of 0 turns the limit off, so uncounted evaluations never finish.
    f.EvaluationCap = 0;
    EvaluateReplay(f, replay(0.5), applied);
    for (int i = 0; i < 500; ++i)
        ASSERT_NE(EvaluateReplay(f, unstable, applied).nudge, EstimationNudge::Finish);
}

} // namespace
