#pragma once

#include <span>
#include <vector>

namespace ravik {

// The fit of a replayed history to the area's observations: two small numerical routines and
// the comparisons built from them. Toolkit-free and free of the Workspace so that each step can
// be checked alone.

/// The ordinary least-squares slope of Y on X; 0 when the lengths differ or X is constant.
double LeastSquaresSlope(std::span<const double> X, std::span<const double> Y);

/// The fit coefficient of the method: the first element of both series is set to 0, the
/// result is (1 − SSd / SSa)² with SSa the sum of squares of X about its mean and SSd the sum of
/// squared differences, r capped at 1 before squaring. 0 when the lengths differ, n ≤ 2, a sum
/// is not above 0 or SSa is 0. A very poor fit (r below −1) gives a value above 1: the callers
/// treat it.
double FitR2(std::span<const double> X, std::span<const double> Y);

/// The series a fit reads, one value per replayed year in year order, kept beside the charts
/// that show them: S the simulated summer density, C and D the simulated and observed calves per
/// cow, T and U the simulated and observed bull shares.
struct FitSeries
{
    std::vector<double> S, C, D, T, U;

    void clear();
    /// Sets the values of replayed year `index`, growing the series as needed (redrawing a year
    /// replaces its values, as the chart's points are replaced).
    void setSimulated(std::size_t index, double summerDensity, double calvesPerCow);
    void setBullShare(std::size_t index, double bullShare);
    void setObserved(std::size_t index, double calvesPerCow, double bullShare);
};

/// The results of one fit.
struct FitResults
{
    double ObsFit = 0, ObsSlope = 0, SimSlope = 0, SlopeDiff = 0;
    double ReprodAVG = 0, ReprodFit = 0, ReprodSlope = 0, ReprodDiff = 0;
    double SexAVG = 0, SexratioFit = 0, SexSlope = 0, SexDiff = 0;
    double Modelfit = 0;
};

/// Steps 3 to 10 of the fit: the three comparisons over the first `n` values of each series
/// (the scaled observations `O` included) and the weighted model fit.
FitResults ComputeFitResults(const FitSeries& series, std::span<const double> O, std::size_t n);

/// The weighted model fit (6 × ObsFit + 4 × ReprodFit + 2 × (1 − |ReprodDiff|) + SexratioFit²) / 13.
double WeightedModelfit(double obsFit, double reprodFit, double reprodDiff, double sexratioFit);

/// The sample standard deviation sqrt((m·Σv² − (Σv)²) / (m·(m − 1))). Equal values can make the
/// difference under the root a tiny negative number through rounding; the spread of equal values
/// is 0, so such a difference is taken as 0 (and fewer than two values give 0).
double SampleStdDev(std::span<const double> values);

/// The spread of the estimated densities per year record: with k = ΣRavikdens / Σobs over the
/// records 1 … W and v(j) = k × obs[j], record 1 gets 3 × sd(v1, v2), record W 3 × sd(vW, vW−1),
/// the others sd(vi−1, vi, vi+1). `obs` and `ravikdens` are indexed as the year records (index 0
/// unused); a missing record counts as 0. Returns the spreads at indexes 1 … W (index 0 is 0) and
/// the sum of the estimated densities.
struct DensitySpreads
{
    std::vector<double> Stddens;
    double densitySum = 0;
};
DensitySpreads ComputeDensitySpreads(std::span<const double> obs, std::span<const double> ravikdens, int W);

} // namespace ravik
