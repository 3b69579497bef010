#include "scripts/ScriptHandlers.h"

#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "scripts/ScriptQuery.h"
#include "uploads/HonestCalibration.h"

#include <optional>
#include <string>
#include <vector>

namespace ravik::server::scripts {

namespace {

std::string statisticsValue(const std::optional<double>& v, ValueKind kind)
{
    if (!v)
        return "NULL";
    if (kind == ValueKind::Real)
        return ServerReal(*v);
    return std::to_string(Round(*v));
}

std::string statisticsLine(int year, const YearRow* row)
{
    std::string line = std::to_string(year);
    for (std::size_t i = 0; i < StatisticsValueCount; ++i) {
        line += '|';
        line += row ? statisticsValue(row->values[i], StatisticsColumns[i].kind) : "NULL";
    }
    return line;
}

// Header of an area answer. The program reads fields 0, 3, 6, 7, 8, 11 to 16 and keeps the
// others; those carry the forest land, the years served, the latest young forest and registered
// area, and the mean wolves and bears (times 1000) for anyone reading the answer by hand.
std::string headerLine(const AreaRow& a, const std::vector<YearRow>& rows, int lastYear)
{
    const YearRow& latest = rows.back();
    auto latestValue = [&](std::size_t i) { return latest.values[i] ? Round(*latest.values[i]) : 0; };
    auto meanTimes1000 = [&](std::size_t i) {
        double sum = 0;
        int n = 0;
        for (const YearRow& y : rows)
            if (y.values[i]) {
                sum += *y.values[i];
                ++n;
            }
        return n ? Round(1000 * sum / n) : 0;
    };
    const std::int64_t fields[] = {a.huntingHa, a.forestHa, FirstStatisticsYear, a.landHa, lastYear,
                                   lastYear - FirstStatisticsYear + 1, a.openAHa, a.openBHa, a.urbanHa,
                                   latestValue(8), latestValue(9), a.capacity, a.county};
    std::string line;
    for (std::int64_t f : fields)
        line += std::to_string(f) + '|';
    line += a.countyName + '|' + a.name + '|' + std::to_string(a.area) + '|' + std::to_string(Round(100 * a.capacityTrend))
            + '|' + std::to_string(meanTimes1000(18)) + '|' + std::to_string(meanTimes1000(19));
    return line;
}

} // namespace

// ravikAFOsql.php: the county code, then the names of its list.
ScriptReply areaNames(const Query& q, const ScriptContext& c)
{
    q.key("d");
    const int county = q.integer("a", "länskod", 1, LastCounty);
    const std::vector<AreaRow> areas = c.store.areasOf(county);
    if (areas.empty())
        return {200, ""};
    std::string body = std::to_string(county);
    for (const AreaRow& a : areas)
        body += '|' + a.name;
    return {200, body};
}

// raviksql.php: header, one line per year from the first year to the last complete one (a year
// without figures gets a line of NULL so that every line keeps its year's place), and the
// calibration stored for the first start year with these mortality settings.
ScriptReply areaStatistics(const Query& q, const ScriptContext& c)
{
    q.key("d");
    const int county = q.integer("a", "länskod", 1, LastCounty);
    const int position = q.integer("b", "plats i länets lista", 0, 999);
    if (q.text("c", "konstant") != "1")
        refuse("Parametern c ska vara 1.");
    const Mortality m = mortality(q, "e", "f", "g");
    const std::optional<AreaRow> area = c.store.areaAt(county, position);
    if (!area)
        refuse("Området finns inte.", 404);
    const std::vector<YearRow> rows = c.store.years(county, area->area, c.currentYear - 1);
    if (rows.empty())
        refuse("Det finns ingen årsstatistik för området.", 404);
    const int lastYear = rows.back().year;

    std::string body = headerLine(*area, rows, lastYear);
    std::size_t next = 0;
    for (int year = FirstStatisticsYear; year <= lastYear; ++year) {
        const YearRow* row = next < rows.size() && rows[next].year == year ? &rows[next++] : nullptr;
        body += ';' + statisticsLine(year, row);
    }
    const CalibrationKey key{county, area->area, FirstStatisticsYear + 1, m.calf, m.bull, m.cow};
    const std::optional<Calibration> cal =
        c.withCalibration && servedStartYear(key.startYear, lastYear) ? c.store.bestCalibration(key, HonestCalibrationBounds()) : std::nullopt;
    if (cal) {
        body += ";R2|" + ServerReal(cal->fit) + '|' + ServerReal(cal->startDensity) + '|' + std::to_string(cal->capacity)
                + '|' + ServerReal(cal->capacityTrend);
    }
    return {200, body};
}

// raviksql_R2.php: the best calibration of an area, start year and mortality settings.
ScriptReply storedCalibration(const Query& q, const ScriptContext& c)
{
    q.key("d");
    CalibrationKey key;
    key.county = q.integer("a", "länskod", 1, LastCounty);
    key.area = q.integer("b", "områdesnummer", 0, 99);
    key.startYear = q.integer("c", "startår", FirstStatisticsYear, c.currentYear);
    const Mortality m = mortality(q, "e", "f", "g");
    key.calfMortality = m.calf;
    key.bullMortality = m.bull;
    key.cowMortality = m.cow;
    if (!c.store.area(key.county, key.area))
        refuse("Området finns inte.", 404);
    const std::optional<int> lastYear = c.store.lastYear(key.county, key.area, c.currentYear - 1);
    const std::optional<Calibration> cal = lastYear && servedStartYear(key.startYear, *lastYear)
                                               ? c.store.bestCalibration(key, HonestCalibrationBounds())
                                               : std::nullopt;
    if (!cal)
        return {200, std::string(NoCalibration)};
    return {200, "R2;" + ServerReal(cal->fit) + ';' + ServerReal(cal->startDensity) + ';' + std::to_string(cal->capacity)
                     + ';' + ServerReal(cal->capacityTrend) + ';' + ServerReal(cal->densitySpread)};
}

} // namespace ravik::server::scripts
