/*
 * Derives the model's land use, harvest, reproduction, weights and mortality settings and their
 * controls from an imported area's header and averages. The header supplies the area sizes, the
 * start averages the shares and yields, and the recent averages the slaughter weights. Every
 * conversion to a control position goes through ClampedRound, and nothing is set when the land or
 * hunting area is 0.
 */
#include "app/area/AreaStatistics.h"

#include "app/state/Workspace.h"
#include "areadata/AreaAnswer.h"
#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ravik {

namespace {

// A share of the land area, in per cent (or per mille with `scale` 1000).
double shareOf(std::int64_t part, std::int32_t landAreaHa, double scale = 100)
{
    // The caller must ensure `landAreaHa` is nonzero; SetModelFromStatistics checks it before any
    // call.
    return static_cast<double>(part) * scale / landAreaHa;
}

} // namespace

std::int32_t ClampedRound(double x)
{
    // NaN and infinities give 0; finite values are rounded and clamped to ±2147483647.
    if (!std::isfinite(x))
        return 0;
    return static_cast<std::int32_t>(std::clamp<double>(RoundReal(x), -2147483647.0, 2147483647.0));
}

bool SettingsComputable(const AreaHeaderRecord& h)
{
    return h.LandAreaHa != 0 && h.AreaHuntingHa != 0;
}

MortalitySettings CurrentMortalitySettings(const Workspace& ws)
{
    const Controls& c = ws.controls;
    // The calf setting is the sum of the summer and winter calf controls.
    return {c[ControlId::Trk_kalvdodlighetsommar] + c[ControlId::Trk_Kalvdodlighetvinter],
            c[ControlId::trk_tjurdodlighet], c[ControlId::trk_kododlighet]};
}

void AverageAroundYear(Workspace& ws, std::int32_t firstYear, std::int32_t count)
{
    // The observation scale survives the recomputation of the start averages.
    const double obsScale = ws.area.StartAverages.ObsScale;
    ws.area.StartAverages = AverageAroundYear(ws.area.AreaYears, firstYear, count);
    ws.area.StartAverages.ObsScale = obsScale;
}

void AverageRecentYears(Workspace& ws, std::int32_t lastIndex)
{
    ws.area.RecentAverages = AverageRecentYears(ws.area.AreaYears, lastIndex);
}

void SetModelFromStatistics(Workspace& ws, bool keepMortality)
{
    ModelState& m = ws.model;
    Controls& c = ws.controls;
    const AreaHeaderRecord& h = ws.area.AreaHeader;
    const AreaAverages& s = ws.area.StartAverages;
    const AreaAverages& r = ws.area.RecentAverages;
    if (!SettingsComputable(h))
        return;

    // Products such as the national young forest times 1000 exceed 32 bits: 64-bit throughout.
    m.YoungForestShare = shareOf(s.ungskog, h.LandAreaHa);
    m.OpenLandShare = ClampedRound(shareOf(std::int64_t{h.OpenAreaBHa} + h.OpenAreaAHa, h.LandAreaHa));
    m.UrbanShare = ClampedRound(shareOf(h.UrbanAreaHa, h.LandAreaHa));
    m.ForestLandShare = 100 - ClampedRound(m.YoungForestShare) - m.OpenLandShare - m.UrbanShare;
    ws.area.HuntingAreaHa = h.AreaHuntingHa;
    m.HuntingAreaKha = ClampedRound(h.AreaHuntingHa / 1000.0);

    // The young-forest control is in per mille: 5,000 ha of young forest on 100,000 ha gives 5 per
    // cent in the model and 50 on the control.
    c.set(ControlId::trk_ungskog, ClampedRound(shareOf(s.ungskog, h.LandAreaHa, 1000)));
    c.set(ControlId::Trk_Kalvskytte, ClampedRound(100 * s.kalvandel));
    c.set(ControlId::Trk_tjurandel, ClampedRound(100 * s.tjurobs));
    // The harvest control is the yearly total per 10,000 ha of hunting area: 150 over 50,000 ha
    // gives 30.
    c.set(ControlId::trk_harvest, ClampedRound(static_cast<double>(s.totalt) * 10000 / h.AreaHuntingHa));
    c.set(ControlId::trk_reprod, ClampedRound(100 * s.reprod));
    // The calves' sex ratio stays within 48 to 52 per cent females.
    c.set(ControlId::trk_sexratio, ClampedRound(std::max(48.0, std::min(52.0, 100 * s.sexratio))));

    m.CowWeightSetting = ClampedRound(r.kovikt);
    c.set(ControlId::Trk_Slaktviktko, m.CowWeightSetting);
    m.BullWeightSetting = ClampedRound(r.tjurvikt);
    c.set(ControlId::trk_slaktvikttjur, m.BullWeightSetting);
    m.CalfWeightBull = ClampedRound(r.tjurkalvvikt);
    m.CalfWeightCow = ClampedRound(r.kvigkalvvikt);

    // With `keepMortality` the current mortality controls and model values stay unchanged.
    if (keepMortality)
        return;
    const MortalitySettings& mortality = AreaImportMortality;
    m.CowMortalityPct = mortality.cow;
    m.BullMortalityPct = mortality.bull;
    c.set(ControlId::trk_kododlighet, mortality.cow);
    c.set(ControlId::trk_tjurdodlighet, mortality.bull);
    // The calf mortality is shared evenly between summer and winter.
    c.set(ControlId::Trk_kalvdodlighetsommar, mortality.calf / 2);
    c.set(ControlId::Trk_Kalvdodlighetvinter, mortality.calf / 2);
    m.CalfSummerMortality = mortality.calf / 2 * 0.01;
    m.CalfWinterMortality = mortality.calf / 2 * 0.01;
}

} // namespace ravik
