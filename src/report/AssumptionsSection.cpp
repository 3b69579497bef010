/*
 * Makes the report's closing section in three parts: the estimation's settings as the workspace's
 * controls hold them, fixed paragraphs on how to read the intervals and probabilities, and what is
 * needed to make the report again (the area, the start year, the seed, the server, the version and
 * the surveys).
 */
#include "app/area/AreaImport.h"
#include "app/state/Workspace.h"
#include "app/state/SurveyTable.h"
#include "outlook/OutlookFields.h"
#include "outlook/OutlookView.h"
#include "report/ReportSections.h"

namespace ravik {

namespace {

std::string position(const Workspace& ws, ControlId id, const char* unit)
{
    // The control's stored integer is printed as is, followed by the unit.
    return std::to_string(ws.controls[id]) + unit;
}

// The latest year's wolves and bears of the area's records.
const TStatistics* lastRecord(const Workspace& ws)
{
    // Returns the last record in array order that has a year and a harvest, or null when there is
    // none, in which case the wolf and bear rows show dashes.
    const TStatistics* last = nullptr;
    for (std::size_t i = 1; i < ws.area.AreaYears.size(); ++i)
        if (ws.area.AreaYears[i].year > 0 && ws.area.AreaYears[i].totalt > 0)
            last = &ws.area.AreaYears[i];
    return last;
}

void settingsTable(ReportSection& s, const Workspace& ws)
{
    const TStatistics* last = lastRecord(ws);
    // The carrying capacity is held in tenths, so it is divided by 10 to give animals per 1000 ha.
    const int capacity = ws.controls[ControlId::Trk_barkraftovrig];
    ReportTable t{"Inställningar i skattningen", {"Inställning", "Värde"}, {}};
    t.rows = {{"Tjurdödlighet utöver jakt", position(ws, ControlId::trk_tjurdodlighet, " %")},
              {"Hondjursdödlighet utöver jakt", position(ws, ControlId::trk_kododlighet, " %")},
              {"Kalvdödlighet sommar", position(ws, ControlId::Trk_kalvdodlighetsommar, " %")},
              {"Kalvdödlighet vinter", position(ws, ControlId::Trk_Kalvdodlighetvinter, " %")},
              {"Vargmortalitet (inställning)", position(ws, ControlId::Trk_vargmortalitet, "")},
              {"Björnmortalitet (inställning)", position(ws, ControlId::Trk_bjornmortalitet, "")},
              {"Vargrevir" + (last ? " " + std::to_string(last->year) : std::string()),
               last ? ReportNumber(last->varg, 1) : "–"},
              {"Björnar" + (last ? " " + std::to_string(last->year) : std::string()),
               last ? ReportNumber(last->bjorn, 1) : "–"},
              {"Bärkraft på övrig mark", ReportNumber(capacity / 10.0, 1) + " älgar per 1000 ha"},
              {"Bärkraftens årliga förändring",
               capacity > 0 ? ReportNumber(100 * ws.calibration.CapacityTrend / capacity, 1) + " %" : "–"}};
    s.table(std::move(t));
}

void meanings(ReportSection& s)
{
    s.subheading("Vad intervallen och sannolikheterna betyder");
    s.paragraph("± efter den klassiska skattningen är spridningen mellan de återspelningar av historiken som "
                "passade nästan lika bra som den bästa. Det är ett mått på hur skarpt historiken bestämmer "
                "tätheten, inte en gräns för felet.");
    s.paragraph("80 % och 95 % intervallen i Ravik:s sannolikhetsskattning är de tätheter som med 80 respektive "
                "95 % sannolikhet omfattar den verkliga, om modellen beskriver området väl. De omfattar inte fel "
                "i själva modellen, i dödligheten som är inställd eller i rapporterad avskjutning.");
    s.paragraph("Prognosens och planens sannolikheter är andelar av möjliga framtider som modellen räknar fram "
                "från skattningen. De säger hur ofta något händer om framtiden liknar modellen; de är inga "
                "löften, och de tar inte med förändringar som modellen inte känner, till exempel nya rovdjur "
                "eller en annan jakt än den planerade.");
}

std::string surveysText(const Workspace& ws)
{
    std::string text;
    // Each survey is written compactly as year:density:CV:method, with the CV as a fraction to two
    // decimals. With no surveys the text is "inga".
    for (const PopulationSurvey& p : TableSurveys(ws.surveys))
        text += (text.empty() ? "" : ", ") + std::to_string(p.year) + ":" + ReportNumber(p.density, 1) + ":"
                + ReportNumber(p.cv, 2) + ":" + SurveyMethodName(p.method);
    return text.empty() ? "inga" : text;
}

void reproduction(ReportSection& s, const Workspace& ws, const ReportInputs& in)
{
    const TStatistics* start = ws.area.startRecord();
    // The futures' seed: as given, or the one the outlook's last run took.
    std::optional<std::uint64_t> seed = in.seed;
    // The outlook's seed counts only when it has fans, that is, when it has run. A seed given in
    // the inputs always wins.
    if (!seed && in.outlook && !in.outlook->fans.empty())
        seed = in.outlook->settingsUsed.seed;
    ReportTable t{"Underlag för att göra om rapporten", {"Uppgift", "Värde"}, {}};
    // The area argument follows the name in parentheses when it is known.
    t.rows = {{"Område", OutlookAreaName(ws) + (in.areaArgument.empty() ? "" : " (" + in.areaArgument + ")")},
              {"Startår", start && start->year > 0 ? std::to_string(start->year) : "–"},
              {"Frö för framtiderna", seed ? std::to_string(*seed) : "–"},
              {"Dataserver", in.server.empty() ? "–" : in.server},
              {"Ravik", in.version}};
    s.table(std::move(t));
    s.paragraph("Inventeringar (år:täthet:CV:metod): " + surveysText(ws) + ".");
}

} // namespace

ReportSection AssumptionsSection(const Workspace& ws, const ReportInputs& in)
{
    ReportSection s{"Förutsättningar", {}};
    settingsTable(s, ws);
    meanings(s);
    reproduction(s, ws, in);
    return s;
}

} // namespace ravik
