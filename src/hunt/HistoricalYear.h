#pragma once

#include <cstdint>

namespace ravik {

/// The fields of one of a loaded area's year records that a season takes from the area's
/// history: the real harvest as the season's target, the traffic kills, the predators and the
/// young forest of that year. Named as the record's fields.
struct HistoricalYear
{
    std::int32_t year = 0;
    std::int32_t tjur = 0;    // adult bulls shot
    std::int32_t ko = 0;      // adult cows shot
    std::int32_t kalv = 0;    // calves shot
    std::int32_t ungskog = 0; // young forest (ha)
    std::int32_t TrafikTjur = 0;
    std::int32_t TrafikHondjur = 0;
    std::int32_t TrafikKalv = 0;
    double varg = 0; // wolf territories
    double bjorn = 0; // bears
};

} // namespace ravik
