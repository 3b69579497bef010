#pragma once

#include <cstdint>
#include <string>

#include "seed/CountyProfiles.h"
#include "seed/SourceAreas.h"

namespace ravik::cli::seed {

/// The fixed properties of one simulated area, drawn once.
struct AreaPlan
{
    int county = 0;
    int number = 0;
    std::string name;
    std::string countyName;
    double landHa = 0, huntingHa = 0, openAHa = 0, openBHa = 0, urbanHa = 0;
    double youngHa = 0;        // young forest in 2012
    double youngTrend = 0;     // relative change per year
    double densityRatio = 0.4; // winter density over carrying capacity before the first year
    double capacity = 0;       // carrying-capacity control value in 2012
    double capacityTrendRate = 0; // relative fall of the capacity per year
    double capacityTrend = 0;  // its change per year
    int defaultCapacity = 0;   // the board's prior for the capacity, moose per 1000 ha
    double defaultCapacityNoise = 1;
    int cowMortality = 2, bullMortality = 2, calfSummer = 4, calfWinter = 3;
    int calfShare = 45;        // per cent of the harvest
    double bullHarvestShare = 0.57; // bulls' share of the adults shot
    double obsScale = 0.03;    // moose seen per hunter hour per moose per 1000 ha
    // The observation model of the realistic set: moose seen per hour as obsScale·S/(1 + S/H)
    // with H = halfSaturation (0: proportional), its log-normal noise, and the standard
    // deviations of the calves per cow and the bull share seen. 0: the bundled model.
    double halfSaturation = 0;
    double obsNoise = 0, calfNoise = 0, bullNoise = 0;
    double trendUnevenness = 1.2, jumpChance = 0.1, jumpSize = 0.12; // of the uneven capacity
    int bullWeight = 185, cowWeight = 160, calfWeightBull = 65, calfWeightCow = 61;
    double wolfWeight = 0, bearWeight = 0;
    double targetDensity = 10; // winter density the 2011 harvest held
    double trafficRate = 0.012;
    std::uint64_t seed = 0;
};

/// Draws the fixed properties of area `a` of county `c` from a source of its own, derived from
/// `seed` and the area's county and number.
AreaPlan planArea(const SourceArea& a, const CountyProfile& c, std::uint64_t seed);

/// Redraws what the realistic set varies (mortality, observation model, noise levels, the
/// capacity's trend and its unevenness) from a source of its own, so that the other draws
/// stay those of the bundled areas.
void planRealistic(AreaPlan& p);

/// Sets the capacity so that the area's density is `densityRatio` of what its land carries, with
/// the land use of the first year, and derives the capacity trend and the board's prior from it.
void fitCapacity(AreaPlan& p, double density);

} // namespace ravik::cli::seed
