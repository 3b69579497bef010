/*
 * Implements the `area` subcommand, which imports a management area from a data server by county
 * and list position, and the `open-area` subcommand, which reads an area file without a server.
 * Both install a season hook that copies each season of the replay into a vector. They then step
 * the virtual timers until the model run and the replay stop, at most 60 000 ms on, optionally
 * save the area, and print either a semicolon table or one JSON object. The hook must be in place
 * before the import or the open, and it is cleared before the vector it captures goes out of
 * scope.
 */
#include "AreaCommand.h"

#include "AreaOptions.h"
#include "CliCommon.h"
#include "CliRun.h"
#include "app/files/AreaFiles.h"
#include "app/area/AreaImport.h"
#include "app/seasons/SeasonDriver.h"
#include "areadata/ServerClient.h"
#include "core/NumberFormat.h"

#include <algorithm>

#include <ostream>

namespace ravik::cli {

namespace {

const char* const Usage =
    "Användning: ravik-cli area --area LÄN/PLATS [--server URL] [--start-year ÅR] [--seed N] [--json]\n"
    "                           [--save-area FIL]\n"
    "  Läser in ett förvaltningsområde som menyn \"Område\" gör: LÄN är länskoden och PLATS områdets\n"
    "  plats i länets lista (0 = det första). Väljer startåret (det första i listan om inget anges),\n"
    "  spelar upp områdets historik som programmet gör och skriver resultatet.\n"
    "  --server URL  dataserverns adress (som standard den inbyggda servern på den här datorn).\n"
    "  --json        skriver resultatet som ett JSON-objekt.\n"
    "  --save-area FIL  sparar området efter uppspelningen som \"Spara område\" gör.\n";

// Printed on --help and appended to every usage error in runOpenArea.
const char* const OpenUsage =
    "Användning: ravik-cli open-area FIL [--seed N] [--json] [--save-area FIL2]\n"
    "  Öppnar en områdesfil som \"Öppna område\" gör (utan dataserver), spelar upp områdets historik\n"
    "  och skriver samma resultat som ravik-cli area. En fil som inte kan läsas hel ändrar ingenting:\n"
    "  meddelandet skrivs och statusen är 1.\n"
    "  --save-area FIL2  sparar området igen efter uppspelningen.\n";

// One season of the replay as it ran.
struct ReplayedSeason
{
    // Stays 0 when the season's index falls outside the area's years (see recordReplay).
    int year = 0;
    double SummerTotal = 0, SummerDensity = 0, WinterTotal = 0, WinterDensity = 0, CalvesPerCow = 0,
           SummerBullShare = 0;
    double QuotaBulls = 0, QuotaCows = 0, QuotaCalves = 0;
    double HarvestBulls = 0, HarvestCows = 0, HarvestCalves = 0;
};

// Writes the integer fields and then the real fields under their own names, in array order.
// pop_back drops the last character of finish()'s text, so that averagesJson finds the closing
// brace last.
std::string recordJson(const TStatistics& y)
{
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
    s.pop_back();
    return s;
}

// Same pattern as recordJson, with the two names quoted through jsonString and three real values
// written last.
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

// Two items give "[\n    a,\n    b\n  ]"; an empty vector gives "[]". The indentation nests the
// list one level inside the top-level object.
template <typename T, typename F>
std::string listJson(const std::vector<T>& items, F toJson)
{
    std::string s = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        s += (i ? ",\n    " : "\n    ") + toJson(items[i]);
    return s + (items.empty() ? "]" : "\n  ]");
}

// Derived model values come first. Then each listed control's current value is written under the
// name registered for it in Controls::info.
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

// Reopens the record's object to add ObsScale as its last field.
std::string averagesJson(const AreaAverages& a)
{
    std::string s = recordJson(a);
    s.pop_back(); // the closing brace
    return s + ", \"ObsScale\": " + jsonNumber(a.ObsScale) + "}";
}

// The first entry of AreaYears is left out whenever the list is non-empty, so 15 entries give 14.
// Start years are joined as they stand, without quotes, and "failure" is null when there is none.
std::string resultJson(const Workspace& ws, const std::vector<ReplayedSeason>& replay,
                       const std::optional<std::string>& failure)
{
    const AreaState& a = ws.area;
    JsonObject o;
    o.raw("header", headerJson(a.AreaHeader));
    o.raw("years", listJson(std::vector<TStatistics>(a.AreaYears.begin() + (a.AreaYears.empty() ? 0 : 1),
                                                     a.AreaYears.end()),
                            recordJson));
    o.number("YearsWithHarvest", a.AreaHeader.YearsWithHarvest);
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
    o.raw("failure", failure ? jsonString(*failure) : "null");
    return o.finish();
}

// The start year is looked up by the Combo_Startyear value, raised to at least 0, and shown as "-"
// when there are no start years. Then one semicolon row follows per recorded season.
std::string summary(const Workspace& ws, const std::vector<ReplayedSeason>& replay)
{
    std::ostringstream s;
    s << ws.view.label(LabelId::LOmrade) << "\n"
      << "År med avskjutning: " << ws.area.AreaHeader.YearsWithHarvest << ", startår: "
      << (ws.area.StartYears.empty() ? "-" : ws.area.StartYears[static_cast<std::size_t>(
                                                 std::max(0, ws.controls[ControlId::Combo_Startyear]))])
      << "\n";
    s << "År;Sommarstam;Vinterstam;Mål tjur;Mål ko;Mål kalv;Fällda tjur;Fällda ko;Fällda kalv\n";
    for (const ReplayedSeason& r : replay)
        s << r.year << ";" << R(r.SummerTotal) << ";" << R(r.WinterTotal) << ";" << R(r.QuotaBulls) << ";"
          << R(r.QuotaCows) << ";" << R(r.QuotaCalves) << ";" << R(r.HarvestBulls) << ";" << R(r.HarvestCows) << ";"
          << R(r.HarvestCalves) << "\n";
    return s.str();
}

// Records every season of the replay as it runs.
void recordReplay(Workspace& ws, std::vector<ReplayedSeason>& replay)
{
    // Captures ws and replay by reference, so the vector must outlive the hook; finishReplay
    // clears it. The index is computed in 64 bits: StartYearIndex 3 and SeasonIndex 1 give
    // AreaYears[3].
    ws.seasonRun = [&ws, &replay] {
        const ModelState& m = ws.model;
        const TargetSet& t = ws.targets;
        ReplayedSeason r;
        const std::int64_t index = std::int64_t{ws.area.StartYearIndex} + ws.hunt.SeasonIndex - 1;
        if (index >= 0 && index < static_cast<std::int64_t>(ws.area.AreaYears.size()))
            r.year = ws.area.AreaYears[static_cast<std::size_t>(index)].year;
        r.SummerTotal = m.SummerTotal;
        r.SummerDensity = m.SummerDensity;
        r.WinterTotal = m.WinterTotal;
        r.WinterDensity = m.WinterDensity;
        r.CalvesPerCow = m.CalvesPerCow;
        r.SummerBullShare = m.SummerBullShare;
        r.QuotaBulls = t.QuotaBulls;
        r.QuotaCows = t.QuotaCows;
        r.QuotaCalves = t.QuotaCalves;
        r.HarvestBulls = m.HarvestBulls;
        r.HarvestCows = m.HarvestCows;
        r.HarvestCalves = m.HarvestCalves;
        replay.push_back(r);
    };
}

// Lets the replay run (it follows 400 ms after the model run the area started), saves the
// area when asked and prints the result.
int finishReplay(CliSession& session, std::vector<ReplayedSeason>& replay, const std::string& saveArea, bool json,
                 std::ostream& out, std::ostream& err)
{
    // The timers run only while timer6 or runTimer is enabled, up to 60 000 ms of virtual time.
    // The hook is cleared before returning, so it never refers to a dead vector. A failed save
    // writes its message, prints no result and returns ExitFailure.
    Workspace& ws = session.ws;
    const std::int64_t limit = ws.timers.now() + 60000;
    ws.timers.runWhile([&ws] { return ws.timers.enabled(ws.timer6) || ws.timers.enabled(ws.runTimer); }, limit);
    ws.seasonRun = nullptr;
    if (!saveArea.empty() && !SaveAreaFileOf(ws, saveArea)) {
        err << AreaFileSaveFailed << "\n";
        return ExitFailure;
    }
    out << (json ? resultJson(ws, replay, std::nullopt) : summary(ws, replay));
    return ExitOk;
}

} // namespace

// Options are parsed first; help returns ExitOk, and a bad option or county returns ExitUsage. A
// session that cannot start returns ExitFailure.
int runArea(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    AreaOptions o;
    bool help = false;
    if (!ParseAreaOptions(args, Usage, o, out, err, help))
        return ExitUsage;
    if (help)
        return ExitOk;
    const std::optional<int> county = CountyEntryFor(o, err);
    if (!county)
        return ExitUsage;

    ServerClient client(o.server);
    CliSession session(o.seed);
    Workspace& ws = session.ws;
    if (!StartAreaSession(session, client, err))
        return ExitFailure;
    // The import and its replay alone, as with a stored calibration: `ravik-cli estimate` runs
    // the base estimation and the estimation that an area without one starts.
    for (WidgetId id : {WidgetId::btn_nykalib, WidgetId::btn_berakna})
        ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;

    std::vector<ReplayedSeason> replay;
    // Installed before the import, so any season run from it onward is recorded.
    recordReplay(ws, replay);

    NyttOmrade(ws, *county, o.position);
    // AreaLoaded false means the import failed. With --json the partial result, carrying the
    // failure text, still goes to out; the message always goes to err.
    const std::optional<std::string> failure =
        ws.model.AreaLoaded ? std::nullopt : std::optional<std::string>(AreaImportFailure);
    if (failure) {
        if (o.json)
            out << resultJson(ws, replay, failure);
        err << *failure << "\n";
        return ExitFailure;
    }
    // The start year is chosen after the import has filled the start-year list, and before the
    // timers run the replay.
    if (!ChooseStartYear(ws, o, err))
        return ExitUsage;
    return finishReplay(session, replay, o.saveArea, o.json, out, err);
}

// args[0] is skipped. The seed defaults to 5489 and must parse as an integer of at least 0, so
// "--seed -3" is rejected. The first argument not starting with "--" becomes the file; a second
// one is an unknown argument.
int runOpenArea(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string file, saveArea;
    std::uint64_t seed = 5489u;
    bool json = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << OpenUsage;
            return ExitOk;
        }
        if (a == "--json") {
            json = true;
        } else if (a == "--save-area" || a == "--seed") {
            if (i + 1 >= args.size()) {
                err << "Värde saknas efter " << a << "\n";
                return ExitUsage;
            }
            const std::string& value = args[++i];
            long long n = 0;
            if (a == "--save-area") {
                saveArea = value;
            } else if (!parseInt(value, n) || n < 0) {
                err << "Ogiltigt frö: " << value << "\n";
                return ExitUsage;
            } else {
                seed = static_cast<std::uint64_t>(n);
            }
        } else if (file.empty() && !a.starts_with("--")) {
            file = a;
        } else {
            err << "Okänt argument: " << a << "\n" << OpenUsage;
            return ExitUsage;
        }
    }
    if (file.empty()) {
        err << "Ange områdesfilen\n" << OpenUsage;
        return ExitUsage;
    }

    CliSession session(seed);
    Workspace& ws = session.ws;
    if (!session.start(err))
        return ExitFailure;
    // Moves the virtual clock 1500 ms past the start, as startWithAreaNames does to pass the
    // welcome, and clears the host before the file is opened.
    ws.timers.advanceTo(ws.timers.now() + 1500);
    session.host.clear();

    std::vector<ReplayedSeason> replay;
    recordReplay(ws, replay);
    // Unlike runArea, a failed open prints nothing to out, not even with --json; only the message
    // and ExitFailure.
    if (!OpenAreaFile(ws, file)) {
        // A missing file is not told by the menu; here it is, with the same words.
        err << AreaFileReadFailed << "\n";
        return ExitFailure;
    }
    return finishReplay(session, replay, saveArea, json, out, err);
}

} // namespace ravik::cli
