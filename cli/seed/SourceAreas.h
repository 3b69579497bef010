#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace ravik::cli {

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

namespace seed {

/// A plain number as the source list and the command line write it (a decimal point, no
/// comma); false for anything else or nothing.
bool parseNumber(const std::string& text, double& value);

/// The areas with each missing land area filled in from its county's land.
std::vector<SourceArea> withLandAreas(std::vector<SourceArea> areas);

} // namespace seed

} // namespace ravik::cli
