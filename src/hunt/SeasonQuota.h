#pragma once

#include <cstdint>

#include "hunt/TargetSet.h"

namespace ravik {

/// The quota a season starts with: what is left to shoot of each class, counted down by the
/// hunt, and the season and adult totals.
struct SeasonQuota
{
    double BullsLeft = 0;
    double CowsLeft = 0;
    std::int64_t CalvesLeft = 0;
    double Total = 0;  // Q: the three together
    double Adults = 0; // QA: bulls and females together
};

/// Splits the target of `targets` (QuotaPerKha animals per 1000 ha, CalfShareTarget per cent
/// calves, BullShareTarget of the adults bulls) into the season quota of an area of
/// `HuntingAreaKha` thousand hectares. Stores QuotaBulls unrounded and QuotaCows, QuotaCalves
/// rounded (halves to even) in `targets`; the remaining quotas are whole animals.
SeasonQuota ComputeSeasonQuota(TargetSet& targets, std::int32_t HuntingAreaKha, std::uint32_t CalfShareTarget);

} // namespace ravik
