/*
 * Produces a county's table of areas in two forms: an HTML page with sparklines and sortable
 * columns, and a semicolon-separated file. Both start with read, which loads the county's areas,
 * estimates, yearly trend values and surveys and joins them into one AreaLine per area; the page
 * and the file then format the same lines. The lines hold pointers into the vectors of the same
 * CountyData, so those vectors must stay unchanged while the lines are in use.
 */
#include "pages/Charts.h"
#include "pages/Html.h"
#include "pages/Overview.h"

#include <map>

namespace ravik::server::pages {

namespace {

// What a county's table shows of one area.
struct AreaLine
{
    // Points into the CountyData that holds this line; the estimate stays null when the area has
    // no shown estimate.
    const AreaRow* area = nullptr;
    const ShownEstimate* estimate = nullptr;
    // years, harvest and seen are parallel, with one entry per trend year of the area, in the
    // order the reader returned them.
    std::vector<int> years;
    std::vector<std::optional<double>> harvest, seen;
    std::vector<const AreaSurvey*> surveys;
};

struct CountyData
{
    std::vector<AreaRow> areas;
    std::vector<ShownEstimate> estimates;
    std::vector<TrendYear> years;
    std::vector<AreaSurvey> surveys;
    std::vector<AreaLine> lines;
};

// Reads the county's areas, their estimates, years and surveys in four statements, and joins
// them by area.
void read(AreaStore& store, int county, int lastYear, CountyData& d)
{
    d.areas = store.areasOf(county);
    d.estimates = store.overview().countyEstimates(county);
    d.years = store.overview().countyYears(county, FirstStatisticsYear, lastYear);
    d.surveys = store.overview().countySurveys(county);
    // at maps an area number to its index in d.lines. Estimates, years and surveys for area
    // numbers that are not among the county's areas are dropped. If an area has more than one
    // estimate, the last one read wins.
    std::map<int, std::size_t> at;
    for (const AreaRow& a : d.areas) {
        // The WholeCountyArea entry gets no row of its own.
        if (a.area == WholeCountyArea)
            continue;
        at[a.area] = d.lines.size();
        d.lines.push_back({&a, nullptr, {}, {}, {}, {}});
    }
    for (const ShownEstimate& e : d.estimates)
        if (auto it = at.find(e.area); it != at.end())
            d.lines[it->second].estimate = &e;
    for (const TrendYear& y : d.years)
        if (auto it = at.find(y.area); it != at.end()) {
            AreaLine& line = d.lines[it->second];
            line.years.push_back(y.year);
            line.harvest.push_back(y.harvest);
            line.seen.push_back(y.seenPerHour);
        }
    for (const AreaSurvey& s : d.surveys)
        if (auto it = at.find(s.area); it != at.end())
            d.lines[it->second].surveys.push_back(&s);
}

// The sort script reads data-v with Number, which needs a decimal point, so Decimal's comma is
// turned back: 12.5 becomes "12,5000" and then "12.5000". Four decimals keep close values apart.
std::string sortValue(double x)
{
    std::string text = Decimal(x, 4);
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos)
        text[comma] = '.';
    return text;
}

// Returns the last present value, scanning from the end; nullopt when the vector is empty or every
// value is missing.
std::optional<double> lastOf(const std::vector<std::optional<double>>& values)
{
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        if (*it)
            return *it;
    return std::nullopt;
}

// The screen-reader label names the measure, the area and the year span, e.g. "Fällda älgar i
// <name> 2010–2023, senast 42". A missing latest value sorts as −1, below any real figure, and
// prints as a dash.
std::string trendCell(const AreaLine& line, const std::vector<std::optional<double>>& values, const char* what,
                      int decimals)
{
    const std::optional<double> last = lastOf(values);
    std::string label = std::string(what) + " i " + line.area->name;
    if (!line.years.empty())
        label += " " + std::to_string(line.years.front()) + "–" + std::to_string(line.years.back()) + ", senast "
                 + Decimal(last, decimals);
    return "<td class=\"n\" data-v=\"" + sortValue(last.value_or(-1))
           + "\">" + Sparkline(values, label) + " " + Decimal(last, decimals) + "</td>";
}

// Sorts by the year of the last survey in the order they were read. An area without surveys sorts
// as 0, so it comes first when ascending.
std::string surveysCell(const AreaLine& line)
{
    if (line.surveys.empty())
        return "<td data-v=\"0\" class=\"none\">inga</td>";
    const AreaSurvey& latest = *line.surveys.back();
    return "<td data-v=\"" + std::to_string(latest.year) + "\">" + std::to_string(line.surveys.size()) + " st, senast "
           + std::to_string(latest.year) + ": " + Decimal(latest.density, 1) + " (" + Escape(latest.method) + ")</td>";
}

std::string row(const AreaLine& line)
{
    const AreaRow& a = *line.area;
    std::string html = "<tr><td data-v=\"" + Escape(a.name) + "\"><a href=\"omrade/" + std::to_string(a.area) + "/\">"
                       + Escape(a.name) + "</a></td>";
    if (const ShownEstimate* e = line.estimate) {
        html += "<td class=\"n\" data-v=\"" + sortValue(e->winterDensity.value_or(-1)) + "\">"
                + (e->winterDensity ? Decimal(e->winterDensity, 1) : std::string("–")) + "</td><td class=\"n\" data-v=\""
                + sortValue(e->fit) + "\">" + Decimal(e->fit, 3) + "</td><td class=\"d\">" + DateOf(e->received) + "</td>";
    } else {
        // A missing estimate puts −1 in the two numeric sort keys, so such areas sort below all
        // estimated ones. The date cell gets an empty key; the date column sorts as text either
        // way.
        html += "<td class=\"n none\" data-v=\"-1\">ingen skattning</td><td class=\"n\" data-v=\"-1\">–</td>"
                "<td data-v=\"\">–</td>";
    }
    html += trendCell(line, line.harvest, "Fällda älgar", 0) + trendCell(line, line.seen, "Sedda älgar per jakttimme", 2)
            + surveysCell(line) + "</tr>\n";
    return html;
}

} // namespace

// Rows appear in the order read kept the county's areas, until the reader clicks a column header.
PageReply CountyPage(AreaStore& store, const AreaRow& county, int lastYear)
{
    CountyData d;
    read(store, county.county, lastYear, d);
    const std::string name = CountyTitle(county.county, county.countyName);
    std::string body = "<h1>" + Escape(name) + "</h1>\n<p>Vintertätheten efter den senaste jakten är dataserverns "
                       "egen återspelning av områdets bästa verifierade kalibrering, med dess anpassning och datum. "
                       "Välj ett område för dess förlopp.</p>\n"
                       "<p><a href=\"omraden.csv\" download>Ladda ner tabellen (CSV)</a></p>\n"
                       "<div class=\"scroll\"><table class=\"sortable\" id=\"omraden\"><caption>Områden i "
                       + Escape(name)
                       + "</caption>\n<thead><tr><th scope=\"col\">Område</th>"
                         "<th scope=\"col\" class=\"n\">Vintertäthet (älgar/1000 ha)</th>"
                         "<th scope=\"col\" class=\"n\">Anpassning</th><th scope=\"col\">Datum</th>"
                         "<th scope=\"col\" class=\"n\">Fällda älgar</th>"
                         "<th scope=\"col\" class=\"n\">Sedda per jakttimme</th>"
                         "<th scope=\"col\">Inventeringar</th></tr></thead>\n<tbody>\n";
    for (const AreaLine& line : d.lines)
        body += row(line);
    body += "</tbody></table></div>\n";
    const std::string trail = "<a href=\"../../\">Landet</a> › <span aria-current=\"page\">" + Escape(name) + "</span>";
    return {200, Page(name, "../../", trail, body), HtmlType, {}};
}

namespace {

// A text field of the table's file: quoted when it holds a separator, a quote or a line end, and
// a leading =, +, - or @ kept from being read as a formula by a spreadsheet.
std::string csvText(const std::string& text)
{
    std::string field = text;
    if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@'))
        field.insert(0, "'");
    if (field.find_first_of(";\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A missing value leaves the field empty instead of Decimal's dash.
std::string csvNumber(std::optional<double> x, int decimals)
{
    return x ? Decimal(x, decimals) : std::string();
}

} // namespace

// Writes one line per area, each ending in CRLF. Numbers keep Decimal's decimal comma, which
// doesn't clash with the semicolon separator. Fields of a missing estimate stay empty, and the
// reply names the download lan-<county>-omraden.csv.
PageReply CountyCsv(AreaStore& store, const AreaRow& county, int lastYear)
{
    CountyData d;
    read(store, county.county, lastYear, d);
    std::string csv = "lan;afo;namn;vintertathet;anpassning;datum;startar;avskjutning_senast;obs_senast;inventeringar\r\n";
    for (const AreaLine& line : d.lines) {
        const ShownEstimate* e = line.estimate;
        csv += std::to_string(county.county) + ";" + std::to_string(line.area->area) + ";" + csvText(line.area->name)
               + ";" + (e ? csvNumber(e->winterDensity, 2) : "") + ";" + (e ? csvNumber(e->fit, 3) : "") + ";"
               + (e ? DateOf(e->received) : "") + ";" + (e ? std::to_string(e->startYear) : "") + ";"
               + csvNumber(lastOf(line.harvest), 0) + ";" + csvNumber(lastOf(line.seen), 3) + ";"
               + std::to_string(line.surveys.size()) + "\r\n";
    }
    return {200, csv, CsvType, "lan-" + std::to_string(county.county) + "-omraden.csv"};
}

} // namespace ravik::server::pages
