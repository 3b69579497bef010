/*
 * Runs the seed simulation from settling through every year, hands its results to the CSV writer,
 * and looks up the fixed national harvest per year.
 */
#include "seed/SeedGenerator.h"

#include "seed/NationalTrends.h"
#include "seed/SeedCsv.h"
#include "seed/SeedSimulation.h"

#include <cstddef>

namespace ravik::cli {

double NationalHarvestTarget(int year)
{
    // Years outside the simulated span give 0 instead of indexing out of range.
    if (year < SeedFirstYear || year > SeedLastYear)
        return 0;
    return seed::NationalHarvest[static_cast<std::size_t>(year - SeedFirstYear)];
}

SeedFiles GenerateSeedData(const std::vector<SourceArea>& source, std::uint64_t seed, const SeedOptions& options)
{
    seed::SeedSimulation simulation(source, seed, options);
    simulation.settleBeforeFirstYear();
    for (int yi = 0; yi < seed::YearCount; ++yi)
        simulation.simulateYear(yi);
    return seed::writeSeedFiles(simulation.results());
}

} // namespace ravik::cli
