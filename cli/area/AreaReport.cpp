/*
 * Renders an imported area as JSON or as a semicolon-separated table. areaResultJson assembles a
 * single object from the area header, the yearly records after the first, the start years, the
 * start and recent averages, the capacity trend, the control settings, the recorded replay and the
 * failure. Each nested object is built by its own helper with JsonObject and inserted raw.
 * areaSummary writes the area's label, its harvest years and start year, and then one table row
 * for each replayed season.
 */
#include "area/AreaReport.h"

#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "shared/JsonWriter.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <utility>

namespace ravik::cli {

namespace {

std::string recordJson(const TStatistics& y)
{
    // Keys are written in array order, integers first and then reals, so the field order of the
    // output stays fixed.
    JsonObject o(true);
    const std::pair<const char*, std::int32_t> integers[] = {
        {"year", y.year},         {"tjur", y.tjur},         {"ko", y.ko},
        {"vuxna", y.vuxna},       {"tjurkalv", y.tjurkalv}, {"kvigkalv", y.kvigkalv},
        {"kalv", y.kalv},         {"totalt", y.totalt},     {"ungskog", y.ungskog},
        {"regarea", y.regarea},   {"CC", y.CC},             {"kalvmort", y.kalvmort},
        {"tjurmort", y.tjurmort}, {"komort", y.komort},     {"TrafikTjur", y.TrafikTjur},
        {"TrafikHondjur", y.TrafikHondjur}, {"TrafikKalv", y.TrafikKalv}, {"TrafikOkand", y.TrafikOkand}};
    for (const auto& [name, v] : integers)
        o.number(name, v);
    const std::pair<const char*, double> reals[] = {
        {"obs", y.obs},           {"tjurobs", y.tjurobs},       {"kalvandel", y.kalvandel},
        {"reprod", y.reprod},     {"sexratio", y.sexratio},     {"tjurvikt", y.tjurvikt},
        {"kovikt", y.kovikt},     {"tjurkalvvikt", y.tjurkalvvikt}, {"kvigkalvvikt", y.kvigkalvvikt},
        {"varg", y.varg},         {"bjorn", y.bjorn},           {"StartDens", y.StartDens},
        {"R2", y.R2},             {"Ravikdens", y.Ravikdens},   {"Stddens", y.Stddens},
        {"CCSlope", y.CCSlope},   {"Error", y.Error}};
    for (const auto& [name, v] : reals)
        o.number(name, v);
    std::string s = o.finish();
    // Removes the last character that finish() leaves, so the object can be nested with raw();
    // averagesJson relies on the result then ending with the closing brace.
    s.pop_back();
    return s;
}

std::string headerJson(const AreaHeaderRecord& h)
{
    JsonObject o(true);
    const std::pair<const char*, std::int32_t> integers[] = {
        {"AreaHuntingHa", h.AreaHuntingHa}, {"HeaderField1", h.HeaderField1}, {"HeaderField2", h.HeaderField2},
        {"LandAreaHa", h.LandAreaHa},       {"HeaderField5", h.HeaderField5}, {"HeaderField4", h.HeaderField4},
        {"OpenAreaBHa", h.OpenAreaBHa},     {"UrbanAreaHa", h.UrbanAreaHa},   {"OpenAreaAHa", h.OpenAreaAHa},
        {"DefaultCapacity", h.DefaultCapacity}, {"YearsWithHarvest", h.YearsWithHarvest},
        {"CountyCode", h.CountyCode},       {"AreaNumber", h.AreaNumber}};
    for (const auto& [name, v] : integers)
        o.number(name, v);
    // Text fields go through jsonString, because raw() inserts its argument as it is.
    o.raw("CountyName", jsonString(h.CountyName));
    o.raw("AreaName", jsonString(h.AreaName));
    o.number("AreaCapacityTrend", h.AreaCapacityTrend);
    o.number("HeaderValue18", h.HeaderValue18);
    o.number("HeaderValue17", h.HeaderValue17);
    std::string s = o.finish();
    s.pop_back();
    return s;
}

std::string seasonJson(const ReplayedSeason& r)
{
    JsonObject o(true);
    o.number("year", r.year);
    o.number("SummerTotal", r.SummerTotal);
    o.number("SummerDensity", r.SummerDensity);
    o.number("WinterTotal", r.WinterTotal);
    o.number("WinterDensity", r.WinterDensity);
    o.number("CalvesPerCow", r.CalvesPerCow);
    o.number("SummerBullShare", r.SummerBullShare);
    o.number("QuotaBulls", r.QuotaBulls);
    o.number("QuotaCows", r.QuotaCows);
    o.number("QuotaCalves", r.QuotaCalves);
    o.number("HarvestBulls", r.HarvestBulls);
    o.number("HarvestCows", r.HarvestCows);
    o.number("HarvestCalves", r.HarvestCalves);
    std::string s = o.finish();
    s.pop_back();
    return s;
}

template <typename T, typename F>
std::string listJson(const std::vector<T>& items, F toJson)
{
    std::string s = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        s += (i ? ",\n    " : "\n    ") + toJson(items[i]);
    return s + (items.empty() ? "]" : "\n  ]");
}

std::string settingsJson(const Workspace& ws)
{
    const ModelState& m = ws.model;
    JsonObject o(true);
    o.number("HuntingAreaHa", ws.area.HuntingAreaHa);
    o.number("HuntingAreaKha", m.HuntingAreaKha);
    o.number("LandAreaHa", m.LandAreaHa);
    o.number("YoungForestShare", m.YoungForestShare);
    o.number("OpenLandShare", m.OpenLandShare);
    o.number("UrbanShare", m.UrbanShare);
    o.number("ForestLandShare", m.ForestLandShare);
    o.number("CowWeightSetting", m.CowWeightSetting);
    o.number("BullWeightSetting", m.BullWeightSetting);
    o.number("CalfWeightBull", m.CalfWeightBull);
    o.number("CalfWeightCow", m.CalfWeightCow);
    o.number("CowMortalityPct", m.CowMortalityPct);
    o.number("BullMortalityPct", m.BullMortalityPct);
    o.number("CalfSummerMortality", m.CalfSummerMortality);
    o.number("CalfWinterMortality", m.CalfWinterMortality);
    // Each control's value is written under the control's own name from Controls::info, so
    // renaming a control changes the JSON key.
    for (ControlId id : {ControlId::trk_ungskog, ControlId::Trk_Kalvskytte, ControlId::Trk_tjurandel,
                         ControlId::trk_harvest, ControlId::trk_reprod, ControlId::trk_sexratio,
                         ControlId::Trk_Slaktviktko, ControlId::trk_slaktvikttjur, ControlId::trk_kododlighet,
                         ControlId::trk_tjurdodlighet, ControlId::Trk_kalvdodlighetsommar,
                         ControlId::Trk_Kalvdodlighetvinter, ControlId::Trk_barkraftovrig, ControlId::Trk_density,
                         ControlId::Combo_Startyear, ControlId::chk_stats})
        o.raw(std::string(Controls::info(id).name).c_str(), jsonNumber(ws.controls[id]));
    std::string s = o.finish();
    s.pop_back();
    return s;
}

std::string averagesJson(const AreaAverages& a)
{
    // recordJson accepts the averages directly. ObsScale is spliced in before the final brace,
    // giving for example {..., "ObsScale": 1.5}.
    std::string s = recordJson(a);
    s.pop_back(); // the closing brace
    return s + ", \"ObsScale\": " + jsonNumber(a.ObsScale) + "}";
}

} // namespace

std::string areaResultJson(const Workspace& ws, const std::vector<ReplayedSeason>& replay,
                           const std::optional<std::string>& failure)
{
    const AreaState& a = ws.area;
    JsonObject o;
    o.raw("header", headerJson(a.AreaHeader));
    // Leaves out AreaYears[0] when there are any records; an empty list gives [].
    o.raw("years", listJson(std::vector<TStatistics>(a.AreaYears.begin() + (a.AreaYears.empty() ? 0 : 1),
                                                     a.AreaYears.end()),
                            recordJson));
    o.number("YearsWithHarvest", a.AreaHeader.YearsWithHarvest);
    // Start years are inserted without quotes, each exactly as its text appears in StartYears.
    std::string years = "[";
    for (std::size_t i = 0; i < a.StartYears.size(); ++i)
        years += (i ? ", " : "") + a.StartYears[i];
    o.raw("start_years", years + "]");
    o.number("StartYearIndex", a.StartYearIndex);
    o.raw("StartAverages", averagesJson(a.StartAverages));
    o.raw("RecentAverages", averagesJson(a.RecentAverages));
    o.number("CapacityTrend", ws.calibration.CapacityTrend);
    o.raw("settings", settingsJson(ws));
    o.raw("replay", listJson(replay, seasonJson));
    // Written as JSON null when there is no failure.
    o.raw("failure", failure ? jsonString(*failure) : "null");
    return o.finish();
}

std::string areaSummary(const Workspace& ws, const std::vector<ReplayedSeason>& replay)
{
    std::ostringstream s;
    s << ws.view.label(LabelId::LOmrade) << "\n"
      << "År med avskjutning: " << ws.area.AreaHeader.YearsWithHarvest << ", startår: "
      << (ws.area.StartYears.empty() ? "-" : ws.area.StartYears[static_cast<std::size_t>(
                                                 std::max(0, ws.controls[ControlId::Combo_Startyear]))])
      << "\n";
    // The column order here matches the field order of each row written below.
    s << "År;Sommarstam;Vinterstam;Mål tjur;Mål ko;Mål kalv;Fällda tjur;Fällda ko;Fällda kalv\n";
    for (const ReplayedSeason& r : replay)
        s << r.year << ";" << R(r.SummerTotal) << ";" << R(r.WinterTotal) << ";" << R(r.QuotaBulls) << ";"
          << R(r.QuotaCows) << ";" << R(r.QuotaCalves) << ";" << R(r.HarvestBulls) << ";" << R(r.HarvestCows) << ";"
          << R(r.HarvestCalves) << "\n";
    return s.str();
}

} // namespace ravik::cli
