/*
 * Reads what the overview pages show through a fixed set of prepared statements. They are built
 * once in Statements when the reader is made and are reset at the start of each call. Each method
 * binds its arguments, steps through the rows and maps columns by position into the record
 * structs, so the column order of each SELECT must match its reader. The served estimate of an
 * area is chosen by SQL ordering alone: ServedOrder puts it first within its area, countyEstimates
 * keeps each area's first row, and areaEstimate takes one row. CourseText writes a course as text
 * and CourseOf reads it back.
 */
#include "store/OverviewReader.h"

#include <charconv>
#include <cstdio>

namespace ravik::server {

namespace {

// The served calibration of each area first within the area: the pinned one, then the best
// server's fit, the earliest among equals (as UploadLedger::best ranks them).
constexpr const char* ServedOrder =
    " ORDER BY area, (id IN (SELECT calibration FROM pins)) DESC, server_fit DESC, id";

} // namespace

// Holds one prepared statement per reading method. The statements live as long as the reader and
// are reset before each use, because each one keeps its last result and bindings.
struct OverviewReader::Statements
{
    std::unique_ptr<SqlStatement> counties, countryYears, countyYears, countySurveys, countyEstimates, areaEstimate,
        areaRecords;

    explicit Statements(SqlDatabase& db)
        : counties(db.prepare(
              "SELECT a.county, a.county_name, "
              "(SELECT count(*) FROM areas b WHERE b.county = a.county AND b.area > 0), "
              "(SELECT count(DISTINCT c.area) FROM calibrations c WHERE c.county = a.county AND c.area > 0 "
              "AND c.status = 'verified'), "
              "(SELECT max(c.received) FROM calibrations c WHERE c.county = a.county AND c.status = 'verified') "
              "FROM areas a WHERE a.area = 0 AND a.county < 26 ORDER BY a.county")),
          countryYears(db.prepare(
              "SELECT 0, year, sum(totalt), sum(obs * regareal) / "
              "nullif(sum(CASE WHEN obs IS NOT NULL THEN regareal END), 0) "
              "FROM statistics WHERE area = 0 AND county < 26 AND year BETWEEN ?1 AND ?2 GROUP BY year ORDER BY year")),
          countyYears(db.prepare("SELECT area, year, totalt, obs FROM statistics WHERE county = ?1 "
                                 "AND year BETWEEN ?2 AND ?3 ORDER BY area, year")),
          countySurveys(db.prepare("SELECT area, year, method, density, cv FROM surveys WHERE county = ?1 "
                                   "ORDER BY area, year, method")),
          countyEstimates(db.prepare(std::string("SELECT area, start_year, server_fit, winter_density, received, '' "
                                                 "FROM calibrations WHERE county = ?1 AND status = 'verified' "
                                                 "AND server_fit IS NOT NULL")
                                     + ServedOrder)),
          areaEstimate(db.prepare(std::string("SELECT area, start_year, server_fit, winter_density, received, course "
                                              "FROM calibrations WHERE county = ?1 AND area = ?2 "
                                              "AND status = 'verified' AND server_fit IS NOT NULL")
                                  + ServedOrder + " LIMIT 1")),
          areaRecords(db.prepare("SELECT received, start_year, server_fit, verdict FROM audit "
                                 "WHERE county = ?1 AND area = ?2 ORDER BY id DESC LIMIT ?3"))
    {
    }
};

OverviewReader::OverviewReader(SqlDatabase& db) : m_st(std::make_unique<Statements>(db)) {}

OverviewReader::~OverviewReader() = default;

// Lists the area-0 rows of counties with codes below 26. Column 2 counts the county's areas above
// 0, and column 3 counts the distinct such areas with a verified calibration. Column 4 is the
// latest receipt of any verified calibration; it is null when there is none and then becomes an
// empty string.
std::vector<CountySummary> OverviewReader::counties()
{
    SqlStatement& s = m_st->counties->reset();
    std::vector<CountySummary> out;
    while (s.step())
        out.push_back({static_cast<int>(s.integer(0)), s.text(1), static_cast<int>(s.integer(2)),
                       static_cast<int>(s.integer(3)), s.isNull(4) ? std::string() : s.text(4)});
    return out;
}

namespace {

// Serves both trend readers, which select the same four columns in the same order: area, year,
// harvest, seen per hour. A null sum or a null obs becomes an empty optional.
std::vector<TrendYear> readYears(SqlStatement& s)
{
    std::vector<TrendYear> out;
    while (s.step())
        out.push_back({static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)), s.optionalReal(2),
                       s.optionalReal(3)});
    return out;
}

// Reads the six columns that both estimate queries share; column 2 can be read as a plain real
// because both queries exclude a null server_fit. A null course gives no points. countyEstimates
// selects an empty text in its place, and CourseOf turns that into no points as well.
ShownEstimate readEstimate(SqlStatement& s)
{
    return {static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)), s.real(2), s.optionalReal(3), s.text(4),
            s.isNull(5) ? std::vector<CoursePoint>() : CourseOf(s.text(5))};
}

} // namespace

// Harvest is summed over the counties. Each county's obs is weighted by its regareal and divided
// by the regareal of rows that have an obs only. For example, obs 2 over 100 and obs 4 over 300
// give (200 + 1200) / 400 = 3.5. nullif yields null instead of dividing by zero when no row has an
// obs.
std::vector<TrendYear> OverviewReader::countryYears(int firstYear, int lastYear)
{
    return readYears(m_st->countryYears->reset().bind(1, firstYear).bind(2, lastYear));
}

std::vector<TrendYear> OverviewReader::countyYears(int county, int firstYear, int lastYear)
{
    return readYears(m_st->countyYears->reset().bind(1, county).bind(2, firstYear).bind(3, lastYear));
}

std::vector<AreaSurvey> OverviewReader::countySurveys(int county)
{
    SqlStatement& s = m_st->countySurveys->reset().bind(1, county);
    std::vector<AreaSurvey> out;
    while (s.step())
        out.push_back({static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)), s.text(2), s.real(3), s.real(4)});
    return out;
}

// Rows arrive in ServedOrder with area as the first key, so each area's rows are adjacent. The
// first row of an area is its served calibration, and the later rows of that area are skipped.
std::vector<ShownEstimate> OverviewReader::countyEstimates(int county)
{
    SqlStatement& s = m_st->countyEstimates->reset().bind(1, county);
    std::vector<ShownEstimate> out;
    while (s.step()) {
        ShownEstimate e = readEstimate(s);
        if (out.empty() || out.back().area != e.area)
            out.push_back(std::move(e));
    }
    return out;
}

std::optional<ShownEstimate> OverviewReader::areaEstimate(int county, int area)
{
    SqlStatement& s = m_st->areaEstimate->reset().bind(1, county).bind(2, area);
    std::optional<ShownEstimate> out;
    if (s.step())
        out = readEstimate(s);
    // Resetting after the single row frees its result now instead of holding it until the next
    // call.
    s.reset();
    return out;
}

// Newest first means by audit id, not by the received time.
std::vector<PublicRecord> OverviewReader::areaRecords(int county, int area, int limit)
{
    SqlStatement& s = m_st->areaRecords->reset().bind(1, county).bind(2, area).bind(3, limit);
    std::vector<PublicRecord> out;
    while (s.step())
        out.push_back({s.text(0), static_cast<int>(s.integer(1)), s.optionalReal(2), s.text(3)});
    return out;
}

// Writes each point as year:density:observed; with four decimals, leaving observed empty when it
// is missing. For example, year 2020, density 1.5 and observed 2 give "2020:1.5000:2.0000;".
std::string CourseText(const std::vector<CoursePoint>& course)
{
    std::string text;
    char buffer[96];
    for (const CoursePoint& p : course) {
        if (p.observed)
            std::snprintf(buffer, sizeof buffer, "%d:%.4f:%.4f;", p.year, p.winterDensity, *p.observed);
        else
            std::snprintf(buffer, sizeof buffer, "%d:%.4f:;", p.year, p.winterDensity);
        text += buffer;
    }
    return text;
}

namespace {

// A field counts only when all of it parses, so an empty field or trailing text fails.
template <typename T>
bool parseField(std::string_view field, T& value)
{
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

} // namespace

// Reads the CourseText format back. Parsing stops at the first malformed item and keeps the points
// read before it, so "2020:1.5:;x" gives one point. A last item without a closing semicolon is
// still read.
std::vector<CoursePoint> CourseOf(std::string_view text)
{
    std::vector<CoursePoint> course;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view item = text.substr(0, end);
        const std::size_t a = item.find(':');
        // Without a first colon, b stays npos and the item ends the parse.
        const std::size_t b = a == std::string_view::npos ? a : item.find(':', a + 1);
        if (b == std::string_view::npos)
            break;
        CoursePoint p;
        double seen = 0;
        if (!parseField(item.substr(0, a), p.year) || !parseField(item.substr(a + 1, b - a - 1), p.winterDensity))
            break;
        // An empty third field leaves observed unset.
        if (b + 1 < item.size()) {
            if (!parseField(item.substr(b + 1), seen))
                break;
            p.observed = seen;
        }
        course.push_back(p);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return course;
}

} // namespace ravik::server
