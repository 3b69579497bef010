/*
 * Measures how well a replayed history fits the area's observations. FitSeries holds one value per
 * replayed year, is filled by index in any order and is padded with zeros. ComputeFitResults reads
 * the first n values of each series and compares observations, reproduction and bull share using
 * FitR2 and LeastSquaresSlope. It then weights the three comparisons into Modelfit. SampleStdDev
 * and ComputeDensitySpreads give per-record spreads of the estimated densities.
 */
#include "calibration/FitStatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ravik {

namespace {

double sum(std::span<const double> v)
{
    return std::accumulate(v.begin(), v.end(), 0.0);
}

std::span<const double> firstN(const std::vector<double>& v, std::size_t n)
{
    return std::span<const double>(v.data(), std::min(n, v.size()));
}

void setAt(std::vector<double>& v, std::size_t index, double value)
{
    // Writing beyond the end grows the series with zeros, so the gaps read as 0.
    if (v.size() <= index)
        v.resize(index + 1, 0.0);
    v[index] = value;
}

// The observation fit and the bull-share fit: a negative coefficient counts as 0, its square is
// the fit, and a degenerate square above 1 counts as no fit.
double squaredFitOrZero(double v)
{
    // For example, −0.3 → 0 and 0.9 → 0.81; a square above 1 gives 0.
    v = std::max(v, 0.0);
    const double f = v * v;
    return f > 1 ? 0 : f;
}

} // namespace

double LeastSquaresSlope(std::span<const double> X, std::span<const double> Y)
{
    if (X.size() != Y.size())
        return 0;
    const double n = static_cast<double>(X.size());
    double Sx = 0, Sy = 0, Sxy = 0, Sxx = 0;
    for (std::size_t i = 0; i < X.size(); ++i) {
        Sx += X[i];
        Sy += Y[i];
        Sxy += X[i] * Y[i];
        Sxx += X[i] * X[i];
    }
    // d is 0 when X is constant, has one element or is empty, so those cases return 0 instead of
    // dividing.
    const double d = n * Sxx - Sx * Sx;
    if (d == 0)
        return 0;
    return (n * Sxy - Sx * Sy) / d;
}

double FitR2(std::span<const double> X, std::span<const double> Y)
{
    const std::size_t n = X.size();
    if (Y.size() != n || n <= 2)
        return 0;
    // The first replayed year is the start itself: both series count from the second on.
    std::vector<double> A(X.begin(), X.end()), B(Y.begin(), Y.end());
    A[0] = 0;
    B[0] = 0;
    if (!(sum(A) > 0) || !(sum(B) > 0))
        return 0;
    // The mean divides by all n values, including the zeroed first one.
    const double m = sum(A) / static_cast<double>(n);
    double SSa = 0, SSd = 0;
    for (std::size_t j = 0; j < n; ++j) {
        SSa += (A[j] - m) * (A[j] - m);
        SSd += (A[j] - B[j]) * (A[j] - B[j]);
    }
    if (!(SSa > 0))
        return 0;
    // For example, SSd = 2 and SSa = 8 give r = 0.75 and a result of 0.5625. SSd above 2 × SSa
    // makes r < −1 and the square exceed 1.
    const double r = std::min(1.0, 1 - SSd / SSa);
    return r * r;
}

void FitSeries::clear()
{
    S.clear();
    C.clear();
    D.clear();
    T.clear();
    U.clear();
}

void FitSeries::setSimulated(std::size_t index, double summerDensity, double calvesPerCow)
{
    setAt(S, index, summerDensity);
    setAt(C, index, calvesPerCow);
}

void FitSeries::setBullShare(std::size_t index, double bullShare)
{
    setAt(T, index, bullShare);
}

void FitSeries::setObserved(std::size_t index, double calvesPerCow, double bullShare)
{
    setAt(D, index, calvesPerCow);
    setAt(U, index, bullShare);
}

double WeightedModelfit(double obsFit, double reprodFit, double reprodDiff, double sexratioFit)
{
    // The weights sum to 13, so perfect agreement gives 1. For example, obs 0.5, reprod 0.5, diff
    // 0.1 and sex 0.5 give (3 + 2 + 1.8 + 0.25) / 13 ≈ 0.54.
    return (6 * obsFit + 4 * reprodFit + 2 * (1 - std::abs(reprodDiff)) + sexratioFit * sexratioFit) / 13;
}

FitResults ComputeFitResults(const FitSeries& series, std::span<const double> O, std::size_t n)
{
    const std::span<const double> S = firstN(series.S, n), C = firstN(series.C, n), D = firstN(series.D, n),
                                  T = firstN(series.T, n), U = firstN(series.U, n);
    // X holds year indexes 0 … n−1. A series shorter than n has a different length from X, so its
    // slope comes out as 0.
    O = O.first(std::min(n, O.size()));
    std::vector<double> X(n);
    std::iota(X.begin(), X.end(), 0.0);

    FitResults f;
    f.ObsFit = squaredFitOrZero(FitR2(S, O));
    // Subtracting 1 from both slopes cancels in SlopeDiff.
    f.ObsSlope = LeastSquaresSlope(X, O) - 1;
    f.SimSlope = LeastSquaresSlope(X, S) - 1;
    f.SlopeDiff = f.SimSlope - f.ObsSlope;

    for (std::size_t i = 0; i < std::min(C.size(), D.size()); ++i)
        f.ReprodAVG += C[i] - D[i];
    // Only a summed difference within ±1 earns a reproduction fit; otherwise ReprodFit stays 0.
    if (std::abs(f.ReprodAVG) < 1) {
        // Unlike the other two, a degenerate coefficient above 1 counts as a perfect fit here.
        const double v = std::clamp(FitR2(C, D), 0.0, 1.0);
        f.ReprodFit = v * v;
    }
    f.ReprodSlope = LeastSquaresSlope(X, C);
    f.ReprodDiff = f.ReprodSlope - LeastSquaresSlope(X, D);

    for (std::size_t i = 0; i < std::min(T.size(), U.size()); ++i)
        f.SexAVG += T[i] - U[i];
    f.SexratioFit = squaredFitOrZero(FitR2(T, U));
    f.SexSlope = LeastSquaresSlope(X, T);
    f.SexDiff = f.SexSlope - LeastSquaresSlope(X, U);

    f.Modelfit = WeightedModelfit(f.ObsFit, f.ReprodFit, f.ReprodDiff, f.SexratioFit);
    return f;
}

double SampleStdDev(std::span<const double> values)
{
    const double m = static_cast<double>(values.size());
    if (values.size() < 2)
        return 0;
    double s = 0, s2 = 0;
    for (double v : values) {
        s += v;
        s2 += v * v;
    }
    // The single-pass formula keeps the sum and the sum of squares; dividing by m(m − 1) gives the
    // sample variance.
    const double d = (m * s2 - s * s) / (m * (m - 1));
    return d > 0 ? std::sqrt(d) : 0;
}

DensitySpreads ComputeDensitySpreads(std::span<const double> obs, std::span<const double> ravikdens, int W)
{
    const auto at = [](std::span<const double> v, int i) {
        // Indexes outside the span read as 0, so missing records count as zero density.
        return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0;
    };
    DensitySpreads r;
    double So = 0;
    for (int i = 1; i <= W; ++i) {
        So += at(obs, i);
        r.densitySum += at(ravikdens, i);
    }
    // k rescales the observations to the estimated densities' total. A non-positive observation
    // total gives k = 0, which makes every spread 0.
    const double k = So > 0 ? r.densitySum / So : 0;
    const auto v = [&](int j) { return k * at(obs, j); };
    // W + 1 entries, with index 0 left at 0; a W of zero or less yields a single zero entry.
    r.Stddens.assign(static_cast<std::size_t>(std::max(W, 0)) + 1, 0.0);
    for (int i = 1; i <= W; ++i) {
        double s = 0;
        if (i == 1) {
            const double p[] = {v(1), v(2)};
            // The end records have one neighbour, so their two-point deviation is tripled.
            s = 3 * SampleStdDev(p);
        } else if (i == W) {
            const double p[] = {v(W), v(W - 1)};
            s = 3 * SampleStdDev(p);
        } else {
            const double p[] = {v(i - 1), v(i), v(i + 1)};
            s = SampleStdDev(p);
        }
        r.Stddens[static_cast<std::size_t>(i)] = s;
    }
    return r;
}

} // namespace ravik
