/*
 * Builds the area report from the workspace as six sections in a fixed order, and makes the area
 * and data sections here. ReportProblem refuses a report when no area is loaded or the area is not
 * estimated. ReportNumber, ReportPercent and ReportDate are shared formatters, and ReportNumber
 * prints a dash for a value that is not finite.
 */
#include "report/AreaReport.h"

#include "app/area/AreaImport.h"
#include "app/estimation/EstimationReport.h"
#include "app/estimation/LikelihoodStatus.h"
#include "app/state/Workspace.h"
#include "core/NumberFormat.h"
#include "outlook/OutlookFields.h"
#include "report/ReportCharts.h"
#include "report/ReportSections.h"

#include <cmath>
#include <cstdio>

namespace ravik {

namespace {

// Inserts a no-break space every three digits from the right, so 1234567 gives "1 234 567 ha". The
// loop stops above position 0, so no separator comes first.
std::string hectares(std::int32_t ha)
{
    std::string digits = std::to_string(ha);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), "\u00a0");
    return digits + " ha";
}

// The first and last year with a harvest or observations.
std::pair<int, int> dataYears(const Workspace& ws)
{
    int first = 0, last = 0;
    // Reads from index 1. first keeps the first year that has a harvest or observations, and last
    // ends at the last such year in record order.
    for (std::size_t i = 1; i < ws.area.AreaYears.size(); ++i) {
        const TStatistics& y = ws.area.AreaYears[i];
        if (y.year > 0 && (y.totalt > 0 || y.obs > 0)) {
            first = first ? first : y.year;
            last = y.year;
        }
    }
    return {first, last};
}

// An observation as the table shows it; a year without one (0) as a dash.
std::string observed(double value, double scale, int decimals, const char* unit)
{
    // A tjurobs share of 0.42 is scaled by 100 and shows as "42 %".
    return value > 0 ? ReportNumber(scale * value, decimals) + unit : "–";
}

std::vector<std::string> dataRow(const TStatistics& y)
{
    // Traffic deaths are summed over all four classes into one column.
    const int traffic = y.TrafikTjur + y.TrafikHondjur + y.TrafikKalv + y.TrafikOkand;
    return {std::to_string(y.year),     std::to_string(y.tjur),     std::to_string(y.ko),
            std::to_string(y.tjurkalv), std::to_string(y.kvigkalv), std::to_string(y.totalt),
            observed(y.obs, 1, 2, ""),  observed(y.reprod, 1, 2, ""), observed(y.tjurobs, 100, 0, " %"),
            std::to_string(traffic)};
}

// The area's surveys: the user's and the data server's, as the table "Inventeringar" holds them.
ReportTable surveyTable(const Workspace& ws)
{
    ReportTable t{"Inventeringar", {"År", "Täthet efter jakt", "CV", "95 % intervall", "Metod"}, {}};
    for (const PopulationSurvey& s : TableSurveys(ws.surveys)) {
        // The rows keep the order TableSurveys gives.
        const auto [low, high] = SurveyInterval95(s);
        t.rows.push_back({std::to_string(s.year), ReportNumber(s.density, 1), ReportNumber(100 * s.cv, 0) + " %",
                          ReportNumber(low, 1) + "–" + ReportNumber(high, 1), SurveyMethodName(s.method)});
    }
    return t;
}

} // namespace

std::string ReportNumber(double x, int decimals)
{
    return std::isfinite(x) ? F4(x, decimals) : "–";
}

std::string ReportPercent(double share)
{
    // A share is shown as a per cent with one decimal.
    return ReportNumber(100 * share, 1) + " %";
}

std::string ReportDate(int year, int month, int day)
{
    char text[16];
    // Year, month and day are zero-padded to four, two and two digits. The 16-byte buffer holds
    // that form.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::optional<std::string> ReportProblem(const Workspace& ws)
{
    // Checked in order: a missing area is named before a missing estimate, which is judged by
    // OutlookEstimateSpread giving nothing.
    if (!ws.model.AreaLoaded)
        return std::string("Inget område är valt. Välj ett område under \"Område\" och skatta älgstammen innan "
                           "du skapar en rapport.");
    if (!OutlookEstimateSpread(ws))
        return std::string("Området är inte skattat. Skatta älgstammen (\"Skatta älgstam\") innan du skapar "
                           "en rapport.");
    return std::nullopt;
}

ReportSection AreaSection(const Workspace& ws, const ReportInputs& in)
{
    const AreaHeaderRecord& h = ws.area.AreaHeader;
    const auto [first, last] = dataYears(ws);
    // The start record may be null or carry no year, and both cases show a dash.
    const TStatistics* start = ws.area.startRecord();
    ReportSection s{"Området", {}};
    ReportTable t{"", {"Uppgift", "Värde"}, {}};
    t.rows = {{"Län", h.CountyName},
              {"Förvaltningsområde", h.AreaName},
              {"Landareal", hectares(h.LandAreaHa)},
              {"Jaktareal", hectares(ws.area.HuntingAreaHa)},
              {"År med data", first ? std::to_string(first) + "–" + std::to_string(last) : "–"},
              {"Startår för skattningen", start && start->year > 0 ? std::to_string(start->year) : "–"},
              {"Data från", ws.area.AreaFromFile ? "en områdesfil" : in.server.empty() ? "–" : in.server}};
    s.table(std::move(t));
    return s;
}

ReportSection DataSection(const Workspace& ws)
{
    ReportSection s{"Underlaget", {}};
    s.paragraph("Avskjutningen per år och kategori, jägarnas älgobservationer (sedda älgar per mantimme, kalvar "
                "per ko och andel tjurar av de vuxna), trafikdödade älgar och områdets inventeringar (täthet efter "
                "jakt, älgar per 1000 ha).");
    ReportTable t{"Avskjutning, observationer och inventeringar",
                  {"År", "Tjurar", "Kor", "Tjurkalvar", "Kvigkalvar", "Totalt", "Älg/mantimme", "Kalv/ko",
                   "Tjurandel", "Trafikdödade"},
                  {}};
    for (std::size_t i = 1; i < ws.area.AreaYears.size(); ++i) {
        const TStatistics& y = ws.area.AreaYears[i];
        // Same filter as dataYears, so the table's rows span the years shown under "År med data".
        if (y.year > 0 && (y.totalt > 0 || y.obs > 0))
            t.rows.push_back(dataRow(y));
    }
    s.table(std::move(t));
    ReportTable surveys = surveyTable(ws);
    // Without surveys the section gets a note instead of an empty table.
    if (surveys.rows.empty())
        s.note("Området har inga inventeringar.");
    else
        s.table(std::move(surveys));
    s.chart(HarvestChart(ws), "Fällda djur per år och kategori.");
    s.chart(ObservationChart(ws), "Jägarnas älgobservationer per år: sedda älgar per 10 mantimmar (vänster axel), "
                                  "kalvar per ko och andel tjurar av de vuxna (höger axel).");
    return s;
}

ReportDocument AreaReport(const Workspace& ws, const ReportInputs& in)
{
    ReportDocument doc;
    doc.title = "Älgförvaltningsrapport";
    doc.areaName = OutlookAreaName(ws);
    doc.date = in.date;
    doc.version = in.version;
    // in.outlook may be null. It is passed unchanged to the outlook and plan sections, which then
    // stand as lines saying they were not computed.
    doc.sections = {AreaSection(ws, in),        DataSection(ws),          EstimateSection(ws),
                    OutlookSection(in.outlook), PlanSection(in.outlook), AssumptionsSection(ws, in)};
    return doc;
}

} // namespace ravik
