/*
 * Checks the statistics used to judge a replay's fit. They are a least-squares slope, an R² that
 * ignores each series' first element and the sample standard deviation, together with
 * ComputeFitResults and WeightedModelfit, which combine them, and the per-record density spreads.
 * Degenerate inputs give 0 rather than NaN: different lengths, constant or too-short series, equal
 * values, or no observations. A FitSeries is filled through setSimulated, setBullShare and
 * setObserved, and its S, C and D vectors are then read or altered directly.
 */
#include "calibration/FitStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ravik;

namespace {

using V = std::vector<double>;

TEST(FitStatistics, LeastSquaresSlope)
{
    // The points (0,1), (1,3) and (2,5) lie on a line of slope 2.
    EXPECT_DOUBLE_EQ(LeastSquaresSlope(V{0, 1, 2}, V{1, 3, 5}), 2);
    EXPECT_EQ(LeastSquaresSlope(V{0, 1, 2}, V{1, 3}), 0) << "different lengths";
    EXPECT_EQ(LeastSquaresSlope(V{4, 4, 4}, V{1, 3, 5}), 0) << "constant X";
    EXPECT_EQ(LeastSquaresSlope(V{}, V{}), 0);
}

TEST(FitStatistics, FitR2Cases)
{
    struct Case
    {
        V x, y;
        double expected;
        const char* what;
    };
    // A first element that differs has no effect, and so does one that is 0. Fewer than three
    // values, different lengths and zero sums give 0.
    const Case cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 4}, 1, "a series against itself"},
        {{0, 0.5, 0.7}, {0, 0.5, 0.7}, 1, "small values"},
        {{9, 2, 4}, {9, 2, 4}, 1, "the first element of both is ignored"},
        {{9, 2, 4}, {1, 2, 4}, 1, "whatever it was"},
        {{1, 2}, {1, 2}, 0, "n = 2"},
        {{1, 2, 3}, {1, 2}, 0, "different lengths"},
        {{5, 0, 0}, {5, 1, 1}, 0, "a sum of 0 after the first"},
        {{1, 2, 2}, {1, 2, 2}, 1, "equal after the first, SSa still above 0 with the zeroed first"},
        {{0, 2, 4}, {0, 3, 5}, 0.75 * 0.75, "a partial fit: SSa 8, SSd 2"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FitR2(c.x, c.y), c.expected, 1e-12) << c.what;
    // A very poor fit: r below −1 gives a value above 1, which the callers treat.
    EXPECT_GT(FitR2(V{0, 1, 1.1}, V{0, 9, -8.9}), 1);
}

FitSeries perfectSeries(std::size_t n)
{
    FitSeries s;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(i);
        // Simulated densities rise with alternating offsets, while the simulated calves per cow
        // and bull shares equal the observed ones.
        s.setSimulated(i, 10 + d * 0.7 + (i % 2 ? 0.4 : -0.3), 0.6 + 0.02 * d);
        s.setBullShare(i, 0.4 + (i % 3) * 0.02);
        s.setObserved(i, 0.6 + 0.02 * d, 0.4 + (i % 3) * 0.02);
    }
    return s;
}

TEST(FitStatistics, APerfectReplayHasModelfitOne)
{
    const FitSeries s = perfectSeries(6);
    // Passing s.S as the observed densities compares the series with itself, so the density fit is
    // 1.
    const FitResults f = ComputeFitResults(s, s.S, 6);
    EXPECT_DOUBLE_EQ(f.ObsFit, 1);
    EXPECT_DOUBLE_EQ(f.ReprodFit, 1);
    EXPECT_DOUBLE_EQ(f.SexratioFit, 1);
    EXPECT_DOUBLE_EQ(f.ReprodAVG, 0);
    EXPECT_DOUBLE_EQ(f.ReprodDiff, 0);
    EXPECT_DOUBLE_EQ(f.SlopeDiff, 0);
    EXPECT_DOUBLE_EQ(f.Modelfit, 1);
    EXPECT_DOUBLE_EQ(WeightedModelfit(1, 1, 0, 1), 1);
    // The weights in this example sum to 13.
    EXPECT_DOUBLE_EQ(WeightedModelfit(0.5, 0.25, 0.5, 0.5), (3 + 1 + 1 + 0.25) / 13);
}

TEST(FitStatistics, ThreeYearsOfEqualReproduction)
{
    FitSeries s;
    const double calves[] = {0.55, 0.62, 0.58};
    for (std::size_t i = 0; i < 3; ++i) {
        s.setSimulated(i, 10, calves[i]);
        s.setObserved(i, calves[i], 0.4);
        s.setBullShare(i, 0.4);
    }
    const FitResults f = ComputeFitResults(s, s.S, 3);
    EXPECT_DOUBLE_EQ(f.ReprodAVG, 0);
    EXPECT_DOUBLE_EQ(f.ReprodFit, 1);
    EXPECT_DOUBLE_EQ(f.ReprodDiff, 0);
}

TEST(FitStatistics, ASummedReproductionDifferenceOfOneForcesNoFit)
{
    // Adding 0.2 in each of five years puts C 1.0 above D in sum. The summed difference of 1.0
    // forces ReprodFit to 0, while the unchanged shape keeps ReprodDiff at 0.
    FitSeries s = perfectSeries(5);
    for (std::size_t i = 0; i < 5; ++i)
        s.C[i] = s.D[i] + 0.2; // the same shape, 1.0 above in sum
    const FitResults f = ComputeFitResults(s, s.S, 5);
    EXPECT_NEAR(f.ReprodAVG, 1.0, 1e-12);
    EXPECT_EQ(f.ReprodFit, 0);
    EXPECT_NEAR(f.ReprodDiff, 0, 1e-12);
}

TEST(FitStatistics, OnlyTheFirstNYearsCount)
{
    FitSeries s = perfectSeries(8);
    s.S[7] = 1000; // a year beyond the fit window
    // Only the first seven years are passed in, so the altered eighth year cannot lower the fit.
    const FitResults f = ComputeFitResults(s, V(s.S.begin(), s.S.begin() + 7), 7);
    EXPECT_DOUBLE_EQ(f.ObsFit, 1);
}

TEST(FitStatistics, TheSpreadOfEqualValuesIsZeroNotNaN)
{
    for (double v : {0.1, 0.3, 1.1, 7.7, 13.37, 1e-9, 123456.789}) {
        const double three[] = {v, v, v};
        const double two[] = {v, v};
        // Rounding leaves a tiny difference under the root, of either sign: never NaN.
        for (double s : {SampleStdDev(three), SampleStdDev(two)}) {
            EXPECT_FALSE(std::isnan(s)) << v;
            // The bound scales with v, because the rounding residue grows with the values'
            // magnitude.
            EXPECT_LE(s, 1e-7 * v) << v;
        }
    }
    const double values[] = {1, 2, 3, 4};
    // The mean is 2.5, the squared deviations sum to 5, and the divisor is n − 1 = 3.
    EXPECT_NEAR(SampleStdDev(values), std::sqrt(5.0 / 3.0), 1e-12);
    // One value has no spread, and 0 is returned rather than a division by zero.
    EXPECT_EQ(SampleStdDev(std::vector<double>{5}), 0);
}

TEST(FitStatistics, DensitySpreads)
{
    // Index 0 is unused; obs of the records 1 … 4 and their estimated densities.
    const V obs{0, 1.0, 1.2, 1.1, 0.9};
    // Record 3 has density 0 but its observation still counts.
    const V dens{0, 8, 10, 0, 6};
    const DensitySpreads r = ComputeDensitySpreads(obs, dens, 4);
    // k is the density sum over the observation sum: 24 / (1.0 + 1.2 + 1.1 + 0.9). Each
    // observation is scaled by k.
    const double k = 24.0 / 4.2;
    const auto sd = [](V v) { return SampleStdDev(v); };
    ASSERT_EQ(r.Stddens.size(), 5u);
    EXPECT_DOUBLE_EQ(r.densitySum, 24);
    // Interior records take the spread of themselves and their two neighbours. The end records
    // take the spread of two values, tripled.
    EXPECT_NEAR(r.Stddens[1], 3 * sd({k * 1.0, k * 1.2}), 1e-12);
    EXPECT_NEAR(r.Stddens[2], sd({k * 1.0, k * 1.2, k * 1.1}), 1e-12);
    EXPECT_NEAR(r.Stddens[3], sd({k * 1.2, k * 1.1, k * 0.9}), 1e-12);
    EXPECT_NEAR(r.Stddens[4], 3 * sd({k * 0.9, k * 1.1}), 1e-12);
    // Without observations every spread is 0.
    const DensitySpreads none = ComputeDensitySpreads(V{0, 0, 0, 0}, dens, 3);
    // Observations of 0 give 0 for every spread, including at index 0.
    for (double s : none.Stddens)
        EXPECT_EQ(s, 0);
}

} // namespace
