#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "model/ModelState.h"
#include "seed/SeedGenerator.h"
#include "seed/SeedRandom.h"
#include "seed/SeedRecords.h"

namespace ravik::cli::seed {

/// Every area's moose population simulated together, from the year before SeedFirstYear to
/// SeedLastYear: each area's own model, predators and managers, and one national factor on the
/// areas' harvest rates each year so that the country's harvest follows the national trend.
class SeedSimulation
{
public:
    /// Plans every area of `source`, its land area filled in when the list has none, from `seed`.
    SeedSimulation(const std::vector<SourceArea>& source, std::uint64_t seed, const SeedOptions& options);

    /// Holds every area at its own density by a steady harvest before the first year. The
    /// densities are scaled together until the country's steady harvest is that of the first
    /// year. Records the truth of the year before the first.
    void settleBeforeFirstYear();

    /// Simulates year number `yi` (0 = SeedFirstYear) of every area and records what the county
    /// boards report of it and its truth. Throws ArithmeticFault when the model fails.
    void simulateYear(int yi);

    const std::vector<AreaResult>& results() const { return m_results; }

private:
    /// What one year's draws leave for the national factor to scale: per area the harvest rate
    /// before the factor, the bulls' share of the adults shot and the traffic kills reported.
    struct YearDraws
    {
        std::vector<double> baseRate, bullShare;
        std::vector<std::array<long long, 4>> traffic;
    };

    bool unevenCapacity() const { return m_options.harder || m_options.realistic; }
    void drawUnevenSteps();
    void predators(std::size_t i, int yi, double& wolves, double& bears);
    double youngForest(std::size_t i, int yi) const;
    double capacity(std::size_t i, int yi) const;
    double settleAll(double scale);
    void prepareArea(std::size_t i, int yi, YearDraws& draws);
    double harvestAt(double factor, const YearDraws& draws, std::vector<ModelState>* keep) const;
    void meetNationalHarvest(int yi, const YearDraws& draws);
    void recordYear(int year, const YearDraws& draws);

    std::size_t m_count;
    SeedOptions m_options;
    std::vector<AreaResult> m_results;
    std::vector<ModelState> m_models;
    std::vector<double> m_equilibriumRate, m_pressure;
    std::vector<SeedRandom> m_random;
    // Predators: each county's territories and bears shared over its areas by weight.
    std::map<int, double> m_wolfWeights, m_bearWeights;
    // Harder and realistic areas: per area and year the factor on the capacity's trend and the jump.
    std::vector<std::vector<std::pair<double, double>>> m_unevenSteps;
};

} // namespace ravik::cli::seed
