/*
 * Drives the population model through a test workspace: its controls, timer queue and click
 * handlers. The tests check that a first start settles at the default winter density and that
 * moving controls changes parameters and starts a run on the timers. They also check that a reset
 * brings back the initial population and that a failed step or tick is told once and recovered.
 * Host messages stand for what the user would see, and each test fails on any extra message.
 */
#include "app/model/Initiate.h"
#include "app/model/ModelRun.h"
#include "app/model/ParameterControls.h"
#include "app/state/Workspace.h"
#include "support/TestWorkspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

using namespace ravik;
using ravik::test::TestWorkspace;

namespace {
// Expected when one guarded step fails; the model is reset at once.
const char* const StepFailure = "Något blev fel. Försöker återställa till \"fabriksinställningar\".";
// Expected only after a failed tick, once the recovery timer has fired.
const char* const RunFailure = "Älgstammen dog ut. Återställer";

// Adds up every age class starting from 0.0, so the total stays a double; after a reset the
// females must total 17328 and the males 18772.
double sum(const AgeArray& a)
{
    return std::accumulate(a.begin(), a.end(), 0.0);
}
} // namespace

TEST(ModelRun, FirstStartHoldsTheTargetDensity)
{
    TestWorkspace t;
    t.firstStart();
    const ModelState& m = t.ws.model;
    EXPECT_EQ(m.UrbanShare, 0);
    EXPECT_EQ(m.OpenLandShare, 30);
    EXPECT_DOUBLE_EQ(m.CurrentCarryingCapacity, 26.4);
    EXPECT_TRUE(m.RunFinished);
    EXPECT_EQ(m.StepCount, 4000);
    EXPECT_NEAR(m.WinterDensity, 8.0, 0.05);
    // Any message shown during first start fails the test, and each one is reported with its text.
    for (const auto& msg : t.host.messages())
        ADD_FAILURE() << msg.text;
    EXPECT_TRUE(t.ws.lastFailure.empty());
    // The hunt reset one second after initialisation is still pending.
    EXPECT_TRUE(t.ws.timers.enabled(t.ws.huntResetTimer));
    // The first start leaves Data.vrd in the folder and no tmp.vrd behind it.
    EXPECT_TRUE(std::filesystem::exists(t.dir.path() / "Data.vrd"));
    EXPECT_FALSE(std::filesystem::exists(t.dir.path() / "tmp.vrd"));
}

TEST(ModelRun, TargetDensityControlMovesTheWinterDensity)
{
    TestWorkspace t;
    t.firstStart();
    // The winter density settles at a tenth of the position, so 120 gives 12.0 and 40 gives 4.0,
    // and each position is stored as savedPositions[0].
    for (int position : {120, 40}) {
        t.ws.controls.userSet(ControlId::Trk_density, position);
        ASSERT_TRUE(t.ws.runUntilSettled());
        EXPECT_NEAR(t.ws.model.WinterDensity, position / 10.0, 0.05) << position;
        EXPECT_EQ(t.ws.savedPositions[0], position);
    }
}

TEST(ModelRun, ResetStartsAgainFromTheInitialPopulation)
{
    TestWorkspace t;
    t.firstStart();
    // The slaughter weight is set before the reset, so the test can check that it is kept while
    // the other two controls go back to their defaults.
    t.ws.controls.userSet(ControlId::Trk_Slaktviktko, 180);
    t.ws.controls.userSet(ControlId::Trk_barkraftovrig, 400);
    t.ws.controls.userSet(ControlId::trk_kododlighet, 5);
    ASSERT_TRUE(t.ws.runUntilSettled());

    ResetClick(t.ws);
    const ModelState& m = t.ws.model;
    EXPECT_DOUBLE_EQ(sum(m.WinterFemales), 17328.0);
    EXPECT_DOUBLE_EQ(sum(m.WinterMales), 18772.0);
    EXPECT_EQ(m.UrbanShare, 4);
    EXPECT_EQ(m.OpenLandShare, 26);
    EXPECT_DOUBLE_EQ(m.CurrentCarryingCapacity, 25.52);
    // 400 goes back to 220, and the cow mortality up-down goes back from 5 to 2.
    EXPECT_EQ(t.ws.controls[ControlId::Trk_barkraftovrig], 220);
    EXPECT_EQ(t.ws.controls[ControlId::trk_kododlighet], 2);
    EXPECT_EQ(m.CowMortalityPct, 2);
    // A user's slaughter-weight setting survives the reset.
    EXPECT_EQ(t.ws.controls[ControlId::Trk_Slaktviktko], 180);
    EXPECT_EQ(m.CowWeightSetting, 180);

    // Running again after the reset brings the winter density back to 8.0.
    ASSERT_TRUE(t.ws.runUntilSettled());
    EXPECT_NEAR(m.WinterDensity, 8.0, 0.05);
}

TEST(ModelRun, ParameterRefreshCapsYoungForest)
{
    TestWorkspace t;
    t.firstStart();
    // Position 1000 is beyond the cap: the young-forest share stops at 70 and the forest land
    // share is 0. No tick has run yet, but the run timer is now enabled.
    t.ws.controls.userSet(ControlId::trk_ungskog, 1000);
    EXPECT_DOUBLE_EQ(t.ws.model.YoungForestShare, 70);
    EXPECT_EQ(t.ws.model.ForestLandShare, 0);
    EXPECT_EQ(t.ws.model.TickCount, 0);
    EXPECT_TRUE(t.ws.timers.enabled(t.ws.runTimer));
}

TEST(ModelRun, UpDownsActOnlyOutsideInitialisation)
{
    TestWorkspace t;
    t.firstStart();
    t.ws.controls.userSet(ControlId::trk_tjurdodlighet, 6);
    EXPECT_EQ(t.ws.model.BullMortalityPct, 6);
    // A bull mortality of 6 changes the mortality of males aged 15 to about 0.2223.
    EXPECT_NEAR(t.ws.model.MortalityByAgeMales[15], 0.2223, 0.00005);
    EXPECT_TRUE(t.ws.model.ParametersChanged);

    // Code setting an up-down fires nothing.
    t.ws.controls.set(ControlId::trk_kododlighet, 4);
    // A change made by code leaves the cow mortality at 2, because the handler does not run.
    EXPECT_EQ(t.ws.model.CowMortalityPct, 2);

    // During initialisation a user's change reaches the control but no parameter.
    t.ws.model.Initialising = true;
    // Initialising is set by hand and cleared afterwards. While it is set, the summer calf
    // mortality stays at 0.03 even though the user moved its control.
    t.ws.controls.userSet(ControlId::Trk_kalvdodlighetsommar, 10);
    EXPECT_DOUBLE_EQ(t.ws.model.CalfSummerMortality, 0.03);
    t.ws.model.Initialising = false;
}

TEST(ModelRun, RestoreSetsEveryControlToItsSavedPosition)
{
    TestWorkspace t;
    t.firstStart();
    // A copy of the current positions with four of them changed; the note on each line names the
    // control at that index.
    SavedControlPositions saved = t.ws.savedPositions;
    saved[0] = 100;  // Trk_density
    saved[1] = 200;  // trk_ungskog
    saved[9] = 5;    // trk_kododlighet, an up-down: set without its handler
    saved[14] = 300; // Trk_barkraftovrig
    t.ws.savedPositions = saved;
    Restoretrkvalues(t.ws);
    EXPECT_EQ(t.ws.controls[ControlId::Trk_density], 100);
    EXPECT_EQ(t.ws.controls[ControlId::trk_ungskog], 200);
    EXPECT_EQ(t.ws.controls[ControlId::Trk_barkraftovrig], 300);
    EXPECT_EQ(t.ws.controls[ControlId::trk_kododlighet], 5);
    // The up-down shows 5 but the cow mortality stays at 2, because a restore sets up-downs
    // without running their handler.
    EXPECT_EQ(t.ws.model.CowMortalityPct, 2);
    // The position 300 restored to Trk_barkraftovrig reaches the area carrying capacity as 300.
    EXPECT_DOUBLE_EQ(t.ws.model.AreaCarryingCapacity, 300);
    // Restoring reads the saved positions without rewriting them.
    EXPECT_EQ(t.ws.savedPositions, saved);
}

TEST(ModelRun, AFailedStepResetsTheModelAndRunsOn)
{
    // Each case spoils one model input so that the next guarded step fails, and each case starts
    // from a fresh workspace.
    const struct { const char* name; void (*spoil)(ModelState&); } cases[] = {
        {"bull share goal and adjustment reach 1", [](ModelState& m) { m.BullShareGoal = 0.6; m.BullShareAdjust = 0.4; }},
        {"no carrying capacity", [](ModelState& m) { m.CurrentCarryingCapacity = 0; }},
        {"no females", [](ModelState& m) { m.WinterFemales.fill(0); }},
        {"area under 1000 ha", [](ModelState& m) { m.AreaLoaded = true; m.LandAreaHa = 900; }},
    };
    for (const auto& c : cases) {
        TestWorkspace t;
        t.firstStart();
        c.spoil(t.ws.model);
        // The failed step returns false and shows StepFailure once with caption "Ravik". It is
        // recorded in lastFailure, and the females go straight back to the initial 17328.
        EXPECT_FALSE(ProcesspopGuarded(t.ws)) << c.name;
        ASSERT_EQ(t.host.messages().size(), 1u) << c.name;
        EXPECT_EQ(t.host.messages()[0].text, StepFailure);
        EXPECT_EQ(t.host.messages()[0].caption, "Ravik");
        EXPECT_EQ(t.ws.lastFailure, StepFailure);
        EXPECT_DOUBLE_EQ(sum(t.ws.model.WinterFemales), 17328.0) << c.name;
        ASSERT_TRUE(t.ws.runUntilSettled()) << c.name;
        EXPECT_NEAR(t.ws.model.WinterDensity, 8.0, 0.05) << c.name;
        // Running on after the reset adds no further message.
        EXPECT_EQ(t.host.messages().size(), 1u) << c.name;
    }
}

TEST(ModelRun, AFailedTickRecoversAfterFiftyMilliseconds)
{
    const struct { const char* name; void (*spoil)(ModelState&); } cases[] = {
        {"no hunting area", [](ModelState& m) { m.HuntingAreaKha = 0; }},
        {"density level at zero", [](ModelState& m) { m.Stocks[0].Level = 0; }},
    };
    for (const auto& c : cases) {
        TestWorkspace t;
        t.firstStart();
        // Moving the density control starts a run, so the next timer fires a model tick on the
        // spoiled state.
        t.ws.controls.userSet(ControlId::Trk_density, 100); // start a run
        c.spoil(t.ws.model);
        t.ws.timers.fireNext(t.ws.timers.now() + 1);
        // Right after the failed tick, YearsPerTick is 1 and the recovery timer is armed, but no
        // message has been shown yet.
        EXPECT_EQ(t.ws.model.YearsPerTick, 1) << c.name;
        EXPECT_TRUE(t.ws.timers.enabled(t.ws.recoveryTimer)) << c.name;
        EXPECT_TRUE(t.host.messages().empty()) << "the message waits for the recovery timer";

        ASSERT_TRUE(t.ws.runUntilSettled()) << c.name;
        ASSERT_EQ(t.host.messages().size(), 1u) << c.name;
        EXPECT_EQ(t.host.messages()[0].text, RunFailure);
        EXPECT_EQ(t.ws.lastFailure, RunFailure);
        // Once recovered, YearsPerTick is back at 1000, the hunting area is restored to 250, and
        // the run settles at 8.0 again.
        EXPECT_EQ(t.ws.model.YearsPerTick, 1000);
        EXPECT_EQ(t.ws.model.HuntingAreaKha, 250);
        EXPECT_TRUE(t.ws.model.RunFinished);
        EXPECT_NEAR(t.ws.model.WinterDensity, 8.0, 0.05) << c.name;
    }
}

TEST(ModelRun, HuntModeHoldsTheRun)
{
    TestWorkspace t;
    t.firstStart();
    t.ws.model.HuntMode = true;
    const int steps = t.ws.model.StepCount;
    t.ws.controls.userSet(ControlId::Trk_density, 150);
    // Even after 10 ms of timers, hunt mode takes no step, and the target stays at 8.0 although
    // the control was moved to 150.
    t.ws.timers.advanceTo(t.ws.timers.now() + 10);
    EXPECT_EQ(t.ws.model.StepCount, steps);
    EXPECT_DOUBLE_EQ(t.ws.model.TargetWinterDensity, 8.0);
}
