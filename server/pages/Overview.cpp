/*
 * Answers every path under the overview: AnswerOverview splits the path at its slashes, checks the
 * county and area numbers against the store, and hands the matching row to a page builder, or
 * gives a 404 page. Requests for the stylesheet and the script are answered before any path is
 * split. CountryPage reads the county summaries and the country's yearly figures from
 * store.overview(). It turns them into a sortable county table, two line charts and a year table.
 * Statistics end with the year before the calendar year.
 */
#include "pages/Overview.h"

#include "pages/Charts.h"
#include "pages/Html.h"

#include <charconv>
#include <optional>

namespace ravik::server::pages {

namespace {

// A county code or an area number as a path names it: one or two digits, no leading zero.
std::optional<int> numberIn(std::string_view text)
{
    // Accepts one or two characters with no leading '0' that parse fully as an int: "7" and "12"
    // give a number, while "05", "123" and "3x" give nullopt.
    int value = 0;
    if (text.empty() || text.size() > 2 || text.front() == '0')
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Splits a path at its slashes: "a/b/" gives "a", "b" and "" (the part after the last slash).
std::vector<std::string_view> partsOf(std::string_view path)
{
    std::vector<std::string_view> parts;
    // Each turn cuts off the part before the first slash and drops the slash. For example,
    // "lan/3/omrade/12/" gives "lan", "3", "omrade", "12" and "". The final empty part is how a
    // trailing slash is recognised later.
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/')) {
        parts.push_back(path.substr(0, slash));
        path.remove_prefix(slash + 1);
    }
    parts.push_back(path);
    return parts;
}

} // namespace

PageReply NotFound(std::string_view what)
{
    const std::string body = "<h1>Sidan finns inte</h1>\n<p>" + Escape(what)
                             + "</p>\n<p><a href=\"/oversikt/\">Till översikten över landet</a></p>\n";
    // The way up is the absolute "/oversikt/" rather than a relative one, so the stylesheet and
    // the link resolve whatever depth the unmatched path had.
    return {404, Page("Sidan finns inte", "/oversikt/", "<a href=\"/oversikt/\">Landet</a>", body), HtmlType, {}};
}

PageReply AnswerOverview(std::string_view path, AreaStore& store, int currentYear)
{
    // Only complete years are shown: a currentYear of 2025 gives statistics up to 2024.
    const int lastYear = currentYear - 1;
    if (path.empty())
        return CountryPage(store, lastYear);
    if (path == "stil.css")
        return {200, Stylesheet, CssType, {}};
    if (path == "sortera.js")
        return {200, SortScript, ScriptType, {}};
    const std::vector<std::string_view> parts = partsOf(path);
    // A county path needs at least three parts, so "lan/3" without its slash has only two and gets
    // the 404 page.
    if (parts.size() < 3 || parts[0] != "lan")
        return NotFound("Det finns ingen sådan sida i översikten.");
    const std::optional<int> county = numberIn(parts[1]);
    // A county exists only if the store holds its whole-county row. The later area message takes
    // the county's name from that row.
    const std::optional<AreaRow> countyRow = county ? store.area(*county, WholeCountyArea) : std::nullopt;
    if (!countyRow)
        return NotFound("Länet finns inte.");
    // "lan/3/" splits into "lan", "3", "", which is exactly three parts with an empty last one.
    if (parts.size() == 3 && parts[2].empty())
        return CountyPage(store, *countyRow, lastYear);
    if (parts.size() == 3 && parts[2] == "omraden.csv")
        return CountyCsv(store, *countyRow, lastYear);
    // An area page needs exactly "lan/C/omrade/A/", which is five parts ending in the empty part
    // after the trailing slash. Anything longer or without the slash is refused.
    if (parts.size() != 5 || parts[2] != "omrade" || !parts[4].empty())
        return NotFound("Det finns ingen sådan sida i översikten.");
    const std::optional<int> area = numberIn(parts[3]);
    const std::optional<AreaRow> areaRow = area ? store.area(*county, *area) : std::nullopt;
    if (!areaRow)
        return NotFound("Området finns inte i " + CountyTitle(countyRow->county, countyRow->countyName) + ".");
    return AreaPage(store, *areaRow, lastYear);
}

PageReply CountryPage(AreaStore& store, int lastYear)
{
    const std::vector<CountySummary> counties = store.overview().counties();
    std::string body = "<h1>Älgförvaltningsområden i landet</h1>\n"
                       "<p>Varje län med dess förvaltningsområden och hur många av dem som har en verifierad "
                       "kalibrering. Välj ett län för att se dess områden.</p>\n"
                       "<div class=\"scroll\"><table class=\"sortable\"><caption>Län</caption>\n<thead><tr>"
                       "<th scope=\"col\">Län</th><th scope=\"col\" class=\"n\">Områden</th>"
                       "<th scope=\"col\" class=\"n\">Med verifierad kalibrering</th>"
                       "<th scope=\"col\">Senaste verifierade</th></tr></thead>\n<tbody>\n";
    for (const CountySummary& c : counties) {
        // The links are relative ("lan/C/") because the country page sits at the overview's root,
        // which is also why Page gets an empty way up below. The name is escaped for both the
        // attribute and the link text.
        body += "<tr><td data-v=\"" + Escape(c.name) + "\"><a href=\"lan/" + std::to_string(c.county) + "/\">"
                + Escape(c.name) + "</a></td><td class=\"n\">" + std::to_string(c.areas) + "</td><td class=\"n\">"
                + std::to_string(c.verifiedAreas) + "</td><td>" + (c.latestVerified.empty() ? "–" : DateOf(c.latestVerified))
                + "</td></tr>\n";
    }
    body += "</tbody></table></div>\n<h2>Avskjutning och älgobs i landet</h2>\n";
    const std::vector<TrendYear> years = store.overview().countryYears(FirstStatisticsYear, lastYear);
    ChartSeries harvest{ChartSeries::Kind::Line, "Fällda älgar", "#2e6b30", {}, {}, {}};
    ChartSeries seen{ChartSeries::Kind::Line, "Sedda älgar per jakttimme", "#0b4f8a", {}, {}, {}};
    std::string rows;
    // Both series and the table rows are filled from the same loop, so chart points and table rows
    // line up year for year. A missing value is kept in the series and shown as "–" by Decimal.
    for (const TrendYear& y : years) {
        harvest.years.push_back(y.year);
        harvest.values.push_back(y.harvest);
        seen.years.push_back(y.year);
        seen.values.push_back(y.seenPerHour);
        rows += "<tr><th scope=\"row\">" + std::to_string(y.year) + "</th><td class=\"n\">" + Decimal(y.harvest, 0)
                + "</td><td class=\"n\">" + Decimal(y.seenPerHour, 3) + "</td></tr>\n";
    }
    // The span is built from the first and last returned years, for example "2010–2024". It is
    // empty when the store returns no years.
    const std::string span = years.empty() ? std::string()
                                           : std::to_string(years.front().year) + "–" + std::to_string(years.back().year);
    body += "<div class=\"charts\">" + YearChart("avskjutning", "Fällda älgar i landet per år " + span,
                                                  "Summan av länens avskjutning år för år; värdena står i tabellen nedan.",
                                                  "Fällda älgar", {harvest});
    body += YearChart("obs", "Sedda älgar per jakttimme i landet " + span,
                      "Länens älgobs vägda med deras registrerade jaktmark; värdena står i tabellen nedan.",
                      "Älgar per jakttimme", {seen})
            + "</div>\n";
    body += "<div class=\"scroll\"><table><caption>Landet år för år</caption>\n<thead><tr><th scope=\"col\">År</th>"
            "<th scope=\"col\" class=\"n\">Fällda älgar</th><th scope=\"col\" class=\"n\">Sedda per jakttimme</th></tr>"
            "</thead>\n<tbody>\n"
            + rows + "</tbody></table></div>\n";
    return {200, Page("Landet", "", "<span aria-current=\"page\">Landet</span>", body), HtmlType, {}};
}

} // namespace ravik::server::pages
