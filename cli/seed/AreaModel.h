#pragma once

#include "model/ModelState.h"
#include "seed/AreaPlan.h"
#include "seed/SeedRecords.h"

namespace ravik::cli::seed {

// The population model of one simulated area, a year at a time.

/// The highest harvest rate the simulation asks of an area.
constexpr double MaxHarvestRate = 0.45;

/// A fresh model with the area's mortalities and body weights, its population initialised.
void initialiseModel(ModelState& m, const AreaPlan& p);

/// Puts one year's land use, capacity, predators and calf share of the harvest into the model.
void applyYear(ModelState& m, const AreaPlan& p, double youngHa, double capacity, double wolves, double bears,
               int calfShare);

/// One year with the female harvest rate `harvestRate` and as many bulls shot as make
/// `bullShare` of the adults shot. The model shoots bulls down to a post-hunt bull share, so the
/// year is tried once to learn the cows shot and the bulls present, and then run with the goal
/// that leaves the wanted number of bulls.
bool stepYear(ModelState& m, double harvestRate, double bullShare);

/// Scales the population so that its winter density is `density`.
void scalePopulation(ModelState& m, double density);

/// The model's truth of `year`: the population, the harvest, the capacity and the young forest.
TruthRecord truthOf(const ModelState& m, int year);

} // namespace ravik::cli::seed
