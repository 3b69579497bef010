/*
 * Decides whether the stored likelihood estimate still belongs to the session by comparing its
 * owner with one built from the current header and start year, and tells whether a job exists.
 */
#include "app/estimation/LikelihoodStatus.h"

#include "app/state/Workspace.h"

namespace ravik {

bool LikelihoodRunning(const Workspace& ws)
{
    return static_cast<bool>(ws.likelihood.run.job);
}

EstimateOwner CurrentEstimateOwner(const Workspace& ws)
{
    const AreaHeaderRecord& h = ws.area.AreaHeader;
    return {h.CountyCode, h.AreaNumber, h.CountyName, h.AreaName, ws.area.StartYearIndex, h.YearsWithHarvest};
}

const LikelihoodEstimate* CurrentLikelihoodEstimate(const Workspace& ws)
{
    const LikelihoodState& l = ws.likelihood;
    // An estimate from another area, start year or history counts as none.
    if (!l.estimate || !l.estimate->ok || !ws.model.AreaLoaded || l.owner != CurrentEstimateOwner(ws))
        return nullptr;
    return l.estimate.get();
}

} // namespace ravik
