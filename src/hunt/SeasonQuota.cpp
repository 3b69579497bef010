#include "hunt/SeasonQuota.h"

#include "core/Rounding.h"

namespace ravik {

SeasonQuota ComputeSeasonQuota(TargetSet& t, std::int32_t HuntingAreaKha, std::uint32_t CalfShareTarget)
{
    const double T = HuntingAreaKha * static_cast<double>(t.QuotaPerKha);
    const double c = CalfShareTarget * 0.01;
    // The calf share is taken off the whole target first; the bull share applies to the adults.
    t.QuotaBulls = static_cast<float>((1 - c) * T * t.BullShareTarget);
    t.QuotaCows = static_cast<float>(RoundReal((1 - c) * T - t.QuotaBulls));
    t.QuotaCalves = static_cast<float>(RoundReal(T - t.QuotaBulls - t.QuotaCows));

    SeasonQuota q;
    q.BullsLeft = RoundReal(t.QuotaBulls);
    q.CowsLeft = t.QuotaCows;
    q.CalvesLeft = Round(t.QuotaCalves);
    q.Total = static_cast<double>(q.CalvesLeft) + q.BullsLeft + q.CowsLeft;
    q.Adults = q.BullsLeft + q.CowsLeft;
    return q;
}

} // namespace ravik
