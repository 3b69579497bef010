#include "calibration/LikelihoodWarnings.h"

#include "calibration/FitStatistics.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// Flat observations: their coefficient of variation below this while the harvest's largest year
// is at least this many times its smallest.
constexpr double FlatObservationsCv = 0.06;
constexpr double StrongHarvestChange = 2.0;
// A wide interval: the 95 % interval more than this many times the estimate. On the realistic
// generated set (131 areas) it marks a fifth of the areas, whose median error is nearly twice the
// others'; "wider than the estimate" marked two in five with a smaller difference, and an interval
// cut off by the search's bounds marked areas whose error was smaller than the others' (see
// docs/accuracy.md), so that is no warning.
constexpr double WideInterval = 1.2;

double coefficientOfVariation(const std::vector<double>& v)
{
    if (v.empty())
        return 0;
    double mean = 0;
    for (double x : v)
        mean += x;
    mean /= static_cast<double>(v.size());
    return mean > 0 ? SampleStdDev(v) / mean : 0;
}

} // namespace

std::vector<std::string> LikelihoodWarnings(const std::vector<ObservedYear>& observed, double huntingAreaHa,
                                            const LikelihoodFit& fit)
{
    std::vector<std::string> warnings;
    std::vector<double> obs, harvest;
    for (const ObservedYear& y : observed) {
        if (y.obsPerHour > 0)
            obs.push_back(y.obsPerHour);
        if (y.harvest > 0)
            harvest.push_back(y.harvest);
    }
    if (static_cast<int>(obs.size()) < MinObservationYears)
        warnings.push_back("Färre än sex år med älgobservationer: skattningen vilar på för lite data.");
    if (huntingAreaHa < MinHuntingAreaHa)
        warnings.push_back("Jaktarealen är under 10 000 hektar: älgobservationerna är för få för en säker skattning.");
    if (obs.size() >= 2 && harvest.size() >= 2) {
        const auto [lo, hi] = std::minmax_element(harvest.begin(), harvest.end());
        if (coefficientOfVariation(obs) < FlatObservationsCv && *hi >= StrongHarvestChange * *lo)
            warnings.push_back("Älgobservationerna är nästan oförändrade medan avskjutningen har ändrats kraftigt: "
                               "data räcker inte för att bestämma stammens storlek.");
    }
    const double estimate = fit.best.lastWinterDensity;
    if (fit.best.feasible && fit.winter95.high - fit.winter95.low > WideInterval * estimate)
        warnings.push_back("Osäkerhetsintervallet är brett: 95 %-intervallet är mer än 1,2 gånger så brett som "
                           "skattningen själv. Läs siffran med stor försiktighet.");
    return warnings;
}

} // namespace ravik
