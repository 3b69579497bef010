/*
 * Builds the HTML page of one management area: the shown estimate's key figures, a chart and table
 * of the replayed course together with the surveys, the yearly harvest table, the survey table and
 * the latest uploads with their verdicts. AreaPage reads everything from the AreaStore and its
 * OverviewReader, then appends the sections in page order. Each section helper only formats what
 * it is given and writes its own placeholder paragraph when there is nothing to show. The estimate
 * and the survey list are read once and shared by the facts, the chart and the survey table.
 */
#include "pages/Charts.h"
#include "pages/Html.h"
#include "pages/Overview.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace ravik::server::pages {

namespace {

// How many uploads on record an area's page lists.
constexpr int ShownRecords = 50;

// The statistics the page shows of a year: the harvest by class and the moose seen per hunter hour.
constexpr std::size_t Harvested[] = {0, 1, 2, 3, 4};
// Index into YearRow::values of the seen-per-hunter-hour figure, printed with three decimals in
// the table's last column; indices 5 and 6 are not shown on this page.
constexpr std::size_t SeenPerHour = 7;

// Maps a stored verdict code to the label for the records table by a linear search of the seven
// known codes. Any other code, an empty one included, shows as "okänd", so the raw code never
// reaches the page.
const char* verdictText(const std::string& verdict)
{
    static constexpr std::pair<const char*, const char*> names[] = {
        {"pending", "väntar på återspelning"}, {"verified", "verifierad"}, {"refused", "avvisad"},
        {"revoked", "återkallad"},           {"banned", "spärrad"},      {"manual", "manuell, lämnas inte ut"},
        {"dropped", "bortfallen"}};
    for (const auto& [name, text] : names)
        if (verdict == name)
            return text;
    return "okänd";
}

// Without an estimate the section is one explanatory paragraph. Otherwise it is a definition list
// of the density with one decimal (a dash when Decimal gets no finite value), the fit with three
// decimals, the start year and the date part of the receive time. The ids vintertathet and
// anpassning mark the two figures in the markup.
std::string estimateFacts(const std::optional<ShownEstimate>& e)
{
    if (!e)
        return "<p class=\"none\">ingen skattning: området har ännu ingen verifierad kalibrering.</p>\n";
    return "<dl class=\"facts\"><dt>Vintertäthet efter senaste jakten</dt><dd id=\"vintertathet\">"
           + Decimal(e->winterDensity, 1) + " älgar per 1000 ha</dd><dt>Anpassning</dt><dd id=\"anpassning\">"
           + Decimal(e->fit, 3) + "</dd><dt>Kalibreringens startår</dt><dd>" + std::to_string(e->startYear)
           + "</dd><dt>Verifierad kalibrering mottagen</dt><dd>" + DateOf(e->received) + "</dd></dl>\n";
}

// Fills three chart series: the estimate's replayed winter density as a line, its observed values
// as points and each survey as a square with a 95 % interval. The line and the points share the
// course years, while surveys bring their own, so the chart's year range spans both. The chart is
// always emitted, after the placeholder paragraph when there is no course, and YearChart then
// draws only what the surveys supply.
std::string courseSection(const std::optional<ShownEstimate>& e, const std::vector<PopulationSurvey>& surveys)
{
    ChartSeries winter{ChartSeries::Kind::Line, "Vintertäthet (återspelning)", "#0b4f8a", {}, {}, {}};
    ChartSeries seen{ChartSeries::Kind::Points, "Älgobs, skalad till tätheten", "#a33a00", {}, {}, {}};
    ChartSeries counted{ChartSeries::Kind::Intervals, "Inventering med 95 % intervall", "#6a1b9a", {}, {}, {}};
    std::string rows;
    if (e)
        for (const CoursePoint& p : e->course) {
            winter.years.push_back(p.year);
            winter.values.push_back(p.winterDensity);
            seen.years.push_back(p.year);
            seen.values.push_back(p.observed);
            rows += "<tr><th scope=\"row\">" + std::to_string(p.year) + "</th><td class=\"n\">"
                    + Decimal(p.winterDensity, 2) + "</td><td class=\"n\">" + Decimal(p.observed, 2) + "</td></tr>\n";
        }
    for (const PopulationSurvey& s : surveys) {
        counted.years.push_back(s.year);
        counted.values.push_back(s.density);
        // The interval is density × (1 ± 1.96 × cv), with the low end clamped at zero. For
        // example, density 10 and cv 0.6 give 10 × (1 − 1.176) = −1.76, shown as 0, and a high end
        // of 21.76.
        counted.intervals.emplace_back(std::max(0.0, s.density * (1 - 1.96 * s.cv)), s.density * (1 + 1.96 * s.cv));
    }
    std::string html = "<h2>Populationens förlopp</h2>\n";
    if (!e || e->course.empty())
        html += "<p class=\"none\">Ingen återspelning att visa.</p>\n";
    html += YearChart("forlopp", "Vintertäthet enligt återspelningen, älgobs och inventeringar",
                      "Älgar per 1000 ha år för år: dataserverns återspelning av den visade kalibreringen, "
                      "älgobs skalade till den och länsstyrelsens inventeringar; värdena står i tabellerna.",
                      "Älgar per 1000 ha", {winter, seen, counted});
    // The year table is added only when the course had at least one point, so an estimate with an
    // empty course gets the chart alone.
    if (!rows.empty())
        html += "<div class=\"scroll\"><table><caption>Återspelningen år för år</caption><thead><tr>"
                "<th scope=\"col\">År</th><th scope=\"col\" class=\"n\">Vintertäthet</th>"
                "<th scope=\"col\" class=\"n\">Älgobs (skalad)</th></tr></thead>\n<tbody>\n"
                + rows + "</tbody></table></div>\n";
    return html;
}

std::string harvestSection(const std::vector<YearRow>& years)
{
    std::string html = "<h2>Avskjutning per år</h2>\n<div class=\"scroll\"><table class=\"sortable\"><caption>Fällda "
                       "älgar per kategori och sedda älgar per jakttimme</caption><thead><tr><th scope=\"col\">År</th>"
                       "<th scope=\"col\" class=\"n\">Tjurar</th><th scope=\"col\" class=\"n\">Kor</th>"
                       "<th scope=\"col\" class=\"n\">Tjurkalvar</th><th scope=\"col\" class=\"n\">Kvigkalvar</th>"
                       "<th scope=\"col\" class=\"n\">Totalt</th><th scope=\"col\" class=\"n\">Sedda per jakttimme</th>"
                       "</tr></thead>\n<tbody>\n";
    for (const YearRow& y : years) {
        html += "<tr><th scope=\"row\">" + std::to_string(y.year) + "</th>";
        // Harvested holds the YearRow columns for the four harvest classes and the total, in the
        // order of the header, printed as whole numbers.
        for (const std::size_t column : Harvested)
            html += "<td class=\"n\">" + Decimal(y.values[column], 0) + "</td>";
        html += "<td class=\"n\">" + Decimal(y.values[SeenPerHour], 3) + "</td></tr>\n";
    }
    return html + "</tbody></table></div>\n";
}

std::string surveysSection(const std::vector<PopulationSurvey>& surveys)
{
    std::string html = "<h2>Inventeringar</h2>\n";
    if (surveys.empty())
        return html + "<p class=\"none\">Länsstyrelsen har inte publicerat någon inventering av området.</p>\n";
    html += "<div class=\"scroll\"><table><caption>Länsstyrelsens inventeringar</caption><thead><tr>"
            "<th scope=\"col\">År</th><th scope=\"col\">Metod</th><th scope=\"col\" class=\"n\">Täthet (älgar/1000 ha)</th>"
            "<th scope=\"col\" class=\"n\">Variationskoefficient</th></tr></thead>\n<tbody>\n";
    for (const PopulationSurvey& s : surveys)
        html += "<tr><th scope=\"row\">" + std::to_string(s.year) + "</th><td>" + Escape(SurveyMethodName(s.method))
                + "</td><td class=\"n\">" + Decimal(s.density, 1) + "</td><td class=\"n\">" + Decimal(100 * s.cv, 0)
                + " %</td></tr>\n";
    return html + "</tbody></table></div>\n";
}

// Lists at most ShownRecords uploads, because AreaPage asks the reader for that many; the caption
// prints the same constant, so the two always agree. The fit column is the server's own figure
// (serverFit), and each verdict passes through verdictText.
std::string recordsSection(const std::vector<PublicRecord>& records)
{
    std::string html = "<h2>Kalibreringar</h2>\n";
    if (records.empty())
        return html + "<p class=\"none\">Ingen kalibrering av området har laddats upp.</p>\n";
    html += "<div class=\"scroll\"><table class=\"sortable\"><caption>Uppladdade kalibreringar med dataserverns "
            "bedömning (de senaste " + std::to_string(ShownRecords) + ")</caption><thead><tr>"
            "<th scope=\"col\">Mottagen</th><th scope=\"col\" class=\"n\">Startår</th>"
            "<th scope=\"col\" class=\"n\">Anpassning</th><th scope=\"col\">Bedömning</th></tr></thead>\n<tbody>\n";
    for (const PublicRecord& r : records)
        html += "<tr><td>" + DateOf(r.received) + "</td><td class=\"n\">" + std::to_string(r.startYear)
                + "</td><td class=\"n\">" + Decimal(r.serverFit, 3) + "</td><td>" + verdictText(r.verdict) + "</td></tr>\n";
    return html + "</tbody></table></div>\n";
}

} // namespace

// lastYear is passed to the store for the harvest rows. The breadcrumb and Page both use relative
// links: four levels up reaches the site root, where Page also finds stil.css and sortera.js, and
// two levels up reaches the county page. The reply is status 200 with the HTML type and no file
// name.
PageReply AreaPage(AreaStore& store, const AreaRow& area, int lastYear)
{
    OverviewReader& overview = store.overview();
    const std::optional<ShownEstimate> estimate = overview.areaEstimate(area.county, area.area);
    const std::vector<PopulationSurvey> surveys = store.surveys(area.county, area.area);
    const std::string county = CountyTitle(area.county, area.countyName);
    std::string body = "<h1>" + Escape(area.name) + "</h1>\n<p>Älgförvaltningsområde " + std::to_string(area.area)
                       + " i " + Escape(county) + ", " + Decimal(static_cast<double>(area.huntingHa), 0)
                       + " ha jaktmark.</p>\n<h2>Skattning</h2>\n" + estimateFacts(estimate);
    body += courseSection(estimate, surveys);
    body += harvestSection(store.years(area.county, area.area, lastYear));
    body += surveysSection(surveys);
    body += recordsSection(overview.areaRecords(area.county, area.area, ShownRecords));
    const std::string trail = "<a href=\"../../../../\">Landet</a> › <a href=\"../../\">" + Escape(county)
                              + "</a> › <span aria-current=\"page\">" + Escape(area.name) + "</span>";
    return {200, Page(area.name, "../../../../", trail, body), HtmlType, {}};
}

} // namespace ravik::server::pages
