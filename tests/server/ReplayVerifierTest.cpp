#include "ServerTestSupport.h"

#include "core/Clock.h"
#include "store/SeedData.h"
#include "verify/BaseStates.h"
#include "verify/Judgement.h"
#include "verify/OwnAnswers.h"
#include "verify/ReplayVerifier.h"

#include <gtest/gtest.h>

#include <utility>

#include <cstdio>

namespace ravik::server::test {

// What `ravik-cli estimate --area 14/1` made of the bundled data: start year 2013, start density
// 17.5 (Trk_density 175), capacity 254, trend −3.2, with the program's fit 0.6056.
constexpr double ProgramsFit = 0.6056;
const Calibration Estimated{0.606, 17.5, 254, -3.2, 1.78};
const CalibrationKey EstimatedKey{14, 1, 2013, 8, 2, 2};

TEST(ReplayVerifier, AgreesWithTheProgramsOwnFitAndFindsNoFitInAbsurdNumbers)
{
    ravik::test::TempDir dir;
    AreaStore store(dir.folder() + "db.sqlite", true);
    std::string error;
    ASSERT_TRUE(SeedDatabase(store, SeedDataDir(), error)) << error;
    BaseStates bases;
    ReplayVerifier verifier(OwnAnswers(store, [] { return 2026; }), bases);

    const ReplayedFit first = verifier.fit(EstimatedKey, 1, Estimated);
    ASSERT_TRUE(first.replayed) << first.why;
    EXPECT_NEAR(first.fit, ProgramsFit, 0.05);
    const Settlement honest = Judge(Estimated, first);
    EXPECT_TRUE(honest.verified);
    // The estimate's own spread lies within what the replay allows and is served as sent; a copy
    // with an absurd spread is served with the server's.
    EXPECT_EQ(honest.spread, Estimated.densitySpread);
    std::printf("Server's spread of the estimate: %.3f (sent %.3f)\n", ServerDensitySpread(first), Estimated.densitySpread);
    Calibration wideCopy = Estimated;
    wideCopy.densitySpread = 999999;
    const Settlement copy = Judge(wideCopy, first);
    EXPECT_TRUE(copy.verified);
    EXPECT_EQ(copy.spread, ServerDensitySpread(first));
    EXPECT_LT(copy.spread, 30);
    EXPECT_EQ(bases.size(), 1u);

    // The same area again starts from the kept base state: a replay alone (measured, not timed).
    const double cpu = ProcessCpuSeconds();
    const ReplayedFit again = verifier.fit(EstimatedKey, 1, Calibration{0.606, 17.6, 256, -2.5, 1.78});
    std::printf("CPU of one replay: %.1f ms\n", (ProcessCpuSeconds() - cpu) * 1000);
    ASSERT_TRUE(again.replayed);
    EXPECT_NEAR(again.fit, ProgramsFit, 0.05);

    // Other mortality settings start from the base with the import's, changed as a person changes
    // them: the fits are those of a base estimation made with each (as measured before the
    // server shared the base), and none costs a base estimation of its own.
    const struct
    {
        CalibrationKey key;
        double fit;
    } mortalities[] = {{{14, 1, 2013, 20, 5, 4}, 0.235908}, {{14, 1, 2013, 8, 6, 1}, 0.551428}, {{14, 1, 2013, 3, 2, 2}, 0.609840}};
    for (const auto& m : mortalities) {
        const double before = ProcessCpuSeconds();
        const ReplayedFit f = verifier.fit(m.key, 1, Estimated);
        std::printf("CPU of a first replay with other mortality settings: %.1f ms\n", (ProcessCpuSeconds() - before) * 1000);
        ASSERT_TRUE(f.replayed) << f.why;
        EXPECT_NEAR(f.fit, m.fit, 1e-6) << m.key.calfMortality << " " << m.key.bullMortality << " " << m.key.cowMortality;
    }
    EXPECT_EQ(bases.size(), 4u);
    // Fit 1 claimed with numbers inside the controls' ranges but far from the area's: the
    // replay finds no such fit, so the upload is refused with its reason.
    for (const Calibration& absurd : {Calibration{1.0, 0.1, 1, -15, 0}, Calibration{1.0, 30, 1000, 15, 0},
                                      Calibration{1.0, 5, 254, -3.2, 0}}) {
        const ReplayedFit f = verifier.fit(EstimatedKey, 1, absurd);
        const Settlement j = Judge(absurd, f);
        EXPECT_FALSE(j.verified) << absurd.startDensity << " " << f.fit;
        EXPECT_FALSE(j.reason.empty());
        EXPECT_LT(f.fit, 0.9);
    }
    // A fit claimed a little above the server's stands; more than 0.1 above does not.
    for (const auto& [above, verified] : {std::pair{0.09, true}, std::pair{0.11, false}}) {
        Calibration claimed = Estimated;
        claimed.fit = first.fit + above;
        EXPECT_EQ(Judge(claimed, first).verified, verified) << above;
    }
}

} // namespace ravik::server::test
