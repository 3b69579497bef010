/*
 * Runs one hunting season for the session. It reads the season's settings from the controls and
 * the loaded area, then passes the model, hunt, targets, rules, random source and host to the core
 * Planering. On success it sets the symmetric axis bounds of the age pyramids.
 */
#include "app/seasons/SeasonProcedure.h"
#include "app/state/Workspace.h"
#include "storage/BiodataFile.h"

#include <algorithm>

namespace ravik {

SeasonSettings ReadSeasonSettings(Workspace& ws)
{
    const Controls& c = ws.controls;
    ws.hunt.CowSparing = c[ControlId::trk_korisk] * 0.01;
    SeasonSettings settings;
    settings.Kvotering = c[ControlId::chk_kvotering] != 0;
    settings.HistoricalData = c[ControlId::chk_stats] != 0;
    settings.StartYearIndex = ws.area.StartYearIndex;
    settings.YearsWithHarvest = ws.area.AreaHeader.YearsWithHarvest;
    if (c[ControlId::chk_biodata] != 0)
        settings.BiodataPath = ws.biodataFile.empty() ? ws.paths.MyDocs + BiodataFileName : ws.biodataFile;
    settings.saveBiodata = writeBiodataFile;
    return settings;
}

SeasonOutcome Planering(Workspace& ws, const SeasonSettings& settings)
{
    // The age pyramids are cleared for the season and drawn again from its winter population.
    ws.ageCharts.drawn = false;
    SeasonState season{ws.model, ws.hunt, ws.targets, ws.rules, ws.random, ws.host};
    const SeasonOutcome outcome = Planering(season, settings);
    if (!outcome.failed) {
        const ModelState& m = ws.model;
        // The harvest axis spans the largest count at any age of either sex plus 5, with a minimum
        // of 5. For example, a peak of 12 gives an axis from -17 to 17.
        const double h = std::max(*std::max_element(m.HarvestMalesByAge.begin(), m.HarvestMalesByAge.end()),
                                  *std::max_element(m.HarvestFemalesByAge.begin(), m.HarvestFemalesByAge.end()));
        ws.ageCharts.harvestAxisMax = std::max(h + 5, 5.0);
        ws.ageCharts.harvestAxisMin = -ws.ageCharts.harvestAxisMax;
        // 0.6 of the winter calves, with a minimum of 5. For example, 20 calves gives an axis from
        // -12 to 12.
        ws.ageCharts.winterAxisMax = std::max(0.6 * m.WinterCalves, 5.0);
        ws.ageCharts.winterAxisMin = -ws.ageCharts.winterAxisMax;
        ws.ageCharts.drawn = true;
    }
    return outcome;
}

SeasonOutcome Planering(Workspace& ws)
{
    return Planering(ws, ReadSeasonSettings(ws));
}

} // namespace ravik
