#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

/// The years the generated statistics cover.
constexpr int SeedFirstYear = 2012;
constexpr int SeedLastYear = 2025;

/// One moose management area of the source list.
struct SourceArea
{
    int county = 0;      ///< county code
    int number = 0;      ///< area number within the county (the digits after the dash of its id)
    std::string name;
    double landHa = 0;   ///< land area in hectares; 0 when the source has none
};

/// Reads the source list of management areas: comma-separated with a header line, the columns
/// afo_id ("LL-NNN"), county_code, name, land_area_ha (may be empty) and valid_to; a field may be
/// quoted. Returns false and a Swedish message naming the line when a row cannot be read.
bool ReadSourceAreas(std::istream& in, std::vector<SourceArea>& areas, std::string& error);

/// The generated files as texts (semicolon-separated, UTF-8, decimal comma, LF line ends).
struct SeedFiles
{
    std::string areas;       ///< areas.csv: one line per area, county and the whole country
    std::string statistics;  ///< statistics.csv: one line per area and year
    std::string groundTruth; ///< ground_truth.csv: the simulated true population per area and year
};

/// Options of the generation. The defaults give the bundled seed data.
struct SeedOptions
{
    /// Areas that the estimation's own observation model does not describe: moose seen per
    /// hunter hour that saturate above about 10 moose per 1000 ha, survey noise two and a half
    /// times as large, and a carrying capacity that changes unevenly (a yearly trend that varies
    /// from year to year, with an occasional jump of about a tenth).
    bool harder = false;
};

/// Simulates every area's moose population from 2011 to SeedLastYear with the population model
/// and derives the statistics a county board would report: harvest by class, hunter
/// observations with sampling noise, slaughter weights, traffic kills, wolves and bears. The
/// national harvest follows a fixed trend. The same areas and seed give the same bytes.
SeedFiles GenerateSeedData(const std::vector<SourceArea>& areas, std::uint64_t seed, const SeedOptions& options = {});

/// The national harvest the generated areas add up to in `year` (SeedFirstYear..SeedLastYear).
double NationalHarvestTarget(int year);

/// `ravik-cli generate-seed [--areas FILE] [--out DIR] [--seed N] [--harder]`: reads the source list,
/// generates the seed data and writes areas.csv, statistics.csv and ground_truth.csv into DIR.
int runGenerateSeed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace ravik::cli
