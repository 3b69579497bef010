#pragma once

namespace ravik::cli::seed {

/// What the generator assumes about a county: how far north it lies (0 Skåne .. 1 Norrbotten),
/// its open and built-up land in per cent of the land area, its winter density relative to the
/// others before the first year, its wolf territories and bears around 2016, and, for the
/// counties whose source rows lack a land area, the county's land area (hectares, rounded) from
/// which the missing areas are filled.
struct CountyProfile
{
    int code;
    const char* name;
    double north;
    double openA;
    double openB;
    double urban;
    double density;
    double wolves;
    double bears;
    double landHa;
};

/// The profile of the county with code `code`, or nothing when the generator knows no such county.
const CountyProfile* findCounty(int code);

} // namespace ravik::cli::seed
