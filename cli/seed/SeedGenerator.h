#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "seed/SeedYears.h"
#include "seed/SourceAreas.h"

namespace ravik::cli {

/// The generated files as texts (semicolon-separated, UTF-8, decimal comma, LF line ends).
struct SeedFiles
{
    std::string areas;       ///< areas.csv: one line per area, county and the whole country
    std::string statistics;  ///< statistics.csv: one line per area and year
    std::string groundTruth; ///< ground_truth.csv: the simulated true population per area and year
    /// observation_model.csv: each area's true observation model and noise levels (realistic
    /// set only; empty otherwise)
    std::string observationModel;
};

/// Options of the generation. The defaults give the bundled seed data.
struct SeedOptions
{
    /// Areas that the estimation's own observation model does not describe: moose seen per
    /// hunter hour that saturate above about 10 moose per 1000 ha, survey noise two and a half
    /// times as large, and a carrying capacity that changes unevenly (a yearly trend that varies
    /// from year to year, with an occasional jump of about a tenth).
    bool harder = false;
    /// A realistic mix, for measuring the estimators against what real data allow: mortality
    /// that varies between areas and away from what the import assumes, moose seen per hunter
    /// hour that saturate in some areas and follow the density in the others, 10-20 % noise in
    /// the survey, capacity trends both ways with uneven years, and the counties' predators.
    /// Also writes observation_model.csv (each area's true observation model and noise levels).
    bool realistic = false;
};

/// Simulates every area's moose population from 2011 to SeedLastYear with the population model
/// and derives the statistics a county board would report: harvest by class, hunter
/// observations with sampling noise, slaughter weights, traffic kills, wolves and bears. The
/// national harvest follows a fixed trend. The same areas and seed give the same bytes.
SeedFiles GenerateSeedData(const std::vector<SourceArea>& areas, std::uint64_t seed, const SeedOptions& options = {});

/// The national harvest the generated areas add up to in `year` (SeedFirstYear..SeedLastYear).
double NationalHarvestTarget(int year);

} // namespace ravik::cli
