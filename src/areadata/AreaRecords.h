#pragma once

#include <cstdint>
#include <string>

namespace ravik {

/// The header record of a loaded management area. The fields marked "kept" are not used by
/// the program but are stored with the area so that a saved area keeps its whole header.
struct AreaHeaderRecord
{
    std::int32_t AreaHuntingHa = 250000; // hunting area (ha)
    std::int32_t HeaderField1 = 0;       // kept
    std::int32_t HeaderField2 = 0;       // kept
    std::int32_t LandAreaHa = 250000;    // land area (ha)
    std::int32_t HeaderField5 = 0;       // kept
    std::int32_t HeaderField4 = 0;       // kept
    std::int32_t OpenAreaBHa = 0;        // open land, second part (ha)
    std::int32_t UrbanAreaHa = 0;        // built-up land (ha)
    std::int32_t OpenAreaAHa = 0;        // open land, first part (ha)
    std::int32_t DefaultCapacity = 0;    // default carrying capacity (moose per 1000 ha)
    std::int32_t YearsWithHarvest = 0;   // year records with a harvest
    std::int32_t CountyCode = 0;
    std::int32_t AreaNumber = 0;         // area number within the county
    std::string CountyName = "Ospecificerat"; // at most 20 characters
    std::string AreaName = "Ospecificerat";   // at most 20 characters
    double AreaCapacityTrend = 0;        // yearly change of the carrying capacity
    double HeaderValue18 = 0;            // kept
    double HeaderValue17 = 0;            // kept
};

/// The loaded area: its header and the flags of the area path.
struct AreaState
{
    AreaHeaderRecord AreaHeader;
    std::int32_t HuntingAreaHa = 250000; // the hunting area the model uses (ha)
    std::int32_t StartYearIndex = 2;
};

} // namespace ravik
