/*
 * Keeps the data server's SQLite database: management areas, their yearly statistics,
 * installations, and the calibrations those installations upload. The constructor creates or
 * checks the schema first, and only then prepares every statement once in Statements; each method
 * resets, binds and steps them. StatisticsColumns is the one list behind the statistics value
 * columns, the SELECT and upsert text, and YearRow's value indexes. Writes that touch several rows
 * run inside one Transaction and are committed together.
 */
#include "AreaStore.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace ravik::server {

// Order matters: entry i is YearRow value i, column i + 1 of the years SELECT, and upsert
// parameter ?(i + 4). The second string of each entry must name a column of the statistics table.
// The kind decides in importData whether a value is stored as a real or rounded to an integer.
const std::array<StatisticsColumn, StatisticsValueCount> StatisticsColumns = {{
    {"tjur", "tjur", ValueKind::Integer, 0, 1e6},
    {"ko", "ko", ValueKind::Integer, 0, 1e6},
    {"tjurkalv", "tjurkalv", ValueKind::Integer, 0, 1e6},
    {"kvigkalv", "kvigkalv", ValueKind::Integer, 0, 1e6},
    {"totalt", "totalt", ValueKind::Integer, 0, 1e7},
    {"tjurobs", "tjurobs", ValueKind::Real, 0, 1},
    {"reprod", "reprod", ValueKind::Real, 0, 5},
    {"obs", "obs", ValueKind::Real, 0, 100},
    // -1 means "the same as the following year".
    {"ungskog_ha", "ungskog", ValueKind::Integer, -1, 1e9},
    {"regareal_ha", "regareal", ValueKind::Integer, 0, 1e9},
    {"slaktvikt_tjur", "vikt_tjur", ValueKind::RoundedInteger, 0, 1000},
    {"slaktvikt_ko", "vikt_ko", ValueKind::RoundedInteger, 0, 1000},
    {"slaktvikt_tjurkalv", "vikt_tjurkalv", ValueKind::RoundedInteger, 0, 1000},
    {"slaktvikt_kvigkalv", "vikt_kvigkalv", ValueKind::RoundedInteger, 0, 1000},
    {"trafik_tjur", "trafik_tjur", ValueKind::Integer, 0, 1e6},
    {"trafik_hondjur", "trafik_hondjur", ValueKind::Integer, 0, 1e6},
    {"trafik_kalv", "trafik_kalv", ValueKind::Integer, 0, 1e6},
    {"trafik_okand", "trafik_okand", ValueKind::Integer, 0, 1e6},
    {"vargrevir", "varg", ValueKind::Real, 0, 1e4},
    {"bjornar", "bjorn", ValueKind::Real, 0, 1e5},
}};

namespace {

// Compared with the highest version in schema_info; a database carrying a higher one is refused.
constexpr int SchemaVersion = 1;

// Every statement is IF NOT EXISTS, so running it on an existing database adds only what is
// missing and alters no existing table. The calibrations_best index follows the filter and
// ordering of bestCalibration's query.
const char* const Schema = R"sql(
CREATE TABLE IF NOT EXISTS schema_info (version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS areas (
    county INTEGER NOT NULL CHECK (county BETWEEN 1 AND 26),
    area INTEGER NOT NULL CHECK (area BETWEEN 0 AND 99),
    name TEXT NOT NULL,
    county_name TEXT NOT NULL,
    hunting_ha INTEGER NOT NULL,
    land_ha INTEGER NOT NULL,
    forest_ha INTEGER NOT NULL,
    open_a_ha INTEGER NOT NULL,
    open_b_ha INTEGER NOT NULL,
    urban_ha INTEGER NOT NULL,
    capacity INTEGER NOT NULL,
    capacity_trend REAL NOT NULL,
    PRIMARY KEY (county, area)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS statistics (
    county INTEGER NOT NULL,
    area INTEGER NOT NULL,
    year INTEGER NOT NULL,
    tjur INTEGER, ko INTEGER, tjurkalv INTEGER, kvigkalv INTEGER, totalt INTEGER,
    tjurobs REAL, reprod REAL, obs REAL,
    ungskog INTEGER, regareal INTEGER,
    vikt_tjur INTEGER, vikt_ko INTEGER, vikt_tjurkalv INTEGER, vikt_kvigkalv INTEGER,
    trafik_tjur INTEGER, trafik_hondjur INTEGER, trafik_kalv INTEGER, trafik_okand INTEGER,
    varg REAL, bjorn REAL,
    PRIMARY KEY (county, area, year),
    FOREIGN KEY (county, area) REFERENCES areas (county, area)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS installations (
    id INTEGER PRIMARY KEY,
    identity_a TEXT NOT NULL,
    identity_b TEXT NOT NULL,
    first_upload TEXT NOT NULL,
    UNIQUE (identity_a, identity_b)
);
CREATE TABLE IF NOT EXISTS calibrations (
    id INTEGER PRIMARY KEY,
    received TEXT NOT NULL,
    installation INTEGER NOT NULL REFERENCES installations (id),
    county INTEGER NOT NULL,
    area INTEGER NOT NULL,
    start_year INTEGER NOT NULL,
    calf_mortality INTEGER NOT NULL,
    bull_mortality INTEGER NOT NULL,
    cow_mortality INTEGER NOT NULL,
    fit REAL NOT NULL,
    start_density REAL NOT NULL,
    capacity INTEGER NOT NULL,
    capacity_trend REAL NOT NULL,
    density_spread REAL NOT NULL,
    years INTEGER NOT NULL,
    FOREIGN KEY (county, area) REFERENCES areas (county, area)
);
CREATE INDEX IF NOT EXISTS calibrations_best ON calibrations
    (county, area, start_year, calf_mortality, bull_mortality, cow_mortality, fit DESC, id DESC);
)sql";

// Each name gets a leading ", ", so the result is appended directly after fixed columns such as
// year.
std::string statisticsColumnList()
{
    std::string s;
    for (const StatisticsColumn& c : StatisticsColumns) {
        s += ", ";
        s += c.sqlName;
    }
    return s;
}

// With the 20 columns, the placeholders run from ?1 to ?23. A conflict on (county, area, year)
// overwrites every value column with the new row's values, nulls included.
std::string statisticsUpsert()
{
    std::string names = "county, area, year" + statisticsColumnList();
    std::string values = "?1, ?2, ?3";
    std::string updates;
    for (std::size_t i = 0; i < StatisticsColumns.size(); ++i) {
        values += ", ?" + std::to_string(i + 4);
        updates += std::string(i ? ", " : "") + StatisticsColumns[i].sqlName + " = excluded." + StatisticsColumns[i].sqlName;
    }
    return "INSERT INTO statistics (" + names + ") VALUES (" + values
           + ") ON CONFLICT (county, area, year) DO UPDATE SET " + updates;
}

// The column order here is the order readArea reads and areaUpsert binds.
const char* const AreaColumns =
    "county, area, name, county_name, hunting_ha, land_ha, forest_ha, open_a_ha, open_b_ha, urban_ha, capacity, "
    "capacity_trend";

// The current UTC time as ISO 8601 text to the second. gmtime_r fills a local struct instead of
// gmtime's shared one.
std::string utcNow()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

} // namespace

struct AreaStore::Statements
{
    // Each statement is prepared once for the store's lifetime. `at` picks the area at a
    // zero-based position in area-number order, so 0 is the county's lowest-numbered area. The
    // installation upsert makes a no-op update on conflict, so RETURNING yields the id of an
    // existing row as well as a new one; with DO NOTHING it would return no row.
    explicit Statements(sqlite3* db)
        : list(db, std::string("SELECT ") + AreaColumns + " FROM areas WHERE county = ?1 ORDER BY area"),
          at(db, std::string("SELECT ") + AreaColumns + " FROM areas WHERE county = ?1 ORDER BY area LIMIT 1 OFFSET ?2"),
          one(db, std::string("SELECT ") + AreaColumns + " FROM areas WHERE county = ?1 AND area = ?2"),
          any(db, "SELECT EXISTS (SELECT 1 FROM areas)"),
          years(db, "SELECT year" + statisticsColumnList()
                        + " FROM statistics WHERE county = ?1 AND area = ?2 AND year BETWEEN ?3 AND ?4 ORDER BY year"),
          best(db, "SELECT fit, start_density, capacity, capacity_trend, density_spread FROM calibrations "
                   "WHERE county = ?1 AND area = ?2 AND start_year = ?3 AND calf_mortality = ?4 "
                   "AND bull_mortality = ?5 AND cow_mortality = ?6 AND fit > 0 "
                   "ORDER BY fit DESC, id DESC LIMIT 1"),
          installation(db, "INSERT INTO installations (identity_a, identity_b, first_upload) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (identity_a, identity_b) DO UPDATE SET identity_a = excluded.identity_a "
                           "RETURNING id"),
          upload(db, "INSERT INTO calibrations (received, installation, county, area, start_year, calf_mortality, "
                     "bull_mortality, cow_mortality, fit, start_density, capacity, capacity_trend, density_spread, "
                     "years) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"),
          uploads(db, "SELECT count(*) FROM calibrations"),
          areaUpsert(db, std::string("INSERT INTO areas (") + AreaColumns
                             + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
                               "ON CONFLICT (county, area) DO UPDATE SET name = excluded.name, "
                               "county_name = excluded.county_name, hunting_ha = excluded.hunting_ha, "
                               "land_ha = excluded.land_ha, forest_ha = excluded.forest_ha, "
                               "open_a_ha = excluded.open_a_ha, open_b_ha = excluded.open_b_ha, "
                               "urban_ha = excluded.urban_ha, capacity = excluded.capacity, "
                               "capacity_trend = excluded.capacity_trend"),
          yearUpsert(db, statisticsUpsert())
    {
    }

    Statement list, at, one, any, years, best, installation, upload, uploads, areaUpsert, yearUpsert;
};

// The schema must exist before Statements is built, since preparing a statement against a missing
// table fails.
AreaStore::AreaStore(const std::string& path, bool create) : m_db(path, create)
{
    createSchema();
    m_st = std::make_unique<Statements>(m_db.handle());
}

AreaStore::~AreaStore() = default;

void AreaStore::createSchema()
{
    Transaction t(m_db);
    m_db.exec(Schema);
    // On an empty schema_info, max() still returns one row holding NULL, which stands for no
    // stored version.
    Statement version(m_db.handle(), "SELECT max(version) FROM schema_info");
    const std::optional<std::int64_t> stored = version.step() ? version.optionalInteger(0) : std::nullopt;
    if (stored && *stored > SchemaVersion)
        throw SqliteError("Databasen är skapad av en nyare version av dataservern (schema " + std::to_string(*stored)
                              + ").",
                          0);
    // A new database is stamped with the current version; an older version number is left as it
    // stands.
    if (!stored) {
        Statement insert(m_db.handle(), "INSERT INTO schema_info (version) VALUES (?1)");
        insert.bind(1, SchemaVersion).run();
    }
    t.commit();
}

AreaRow AreaStore::readArea(Statement& s) const
{
    AreaRow a;
    a.county = static_cast<int>(s.integer(0));
    a.area = static_cast<int>(s.integer(1));
    a.name = s.text(2);
    a.countyName = s.text(3);
    a.huntingHa = s.integer(4);
    a.landHa = s.integer(5);
    a.forestHa = s.integer(6);
    a.openAHa = s.integer(7);
    a.openBHa = s.integer(8);
    a.urbanHa = s.integer(9);
    a.capacity = s.integer(10);
    a.capacityTrend = s.real(11);
    return a;
}

bool AreaStore::empty()
{
    // Reset after its single row, for the same reason as in single.
    Statement& s = m_st->any.reset();
    const bool any = s.step() && s.integer(0) != 0;
    s.reset();
    return !any;
}

std::vector<AreaRow> AreaStore::areasOf(int county)
{
    Statement& s = m_st->list.reset().bind(1, county);
    std::vector<AreaRow> out;
    while (s.step())
        out.push_back(readArea(s));
    return out;
}

std::optional<AreaRow> AreaStore::areaAt(int county, int position)
{
    // `position` becomes the OFFSET; a position past the county's last area gives no row.
    return single(m_st->at.reset().bind(1, county).bind(2, position));
}

std::optional<AreaRow> AreaStore::area(int county, int number)
{
    return single(m_st->one.reset().bind(1, county).bind(2, number));
}

std::optional<AreaRow> AreaStore::single(Statement& s)
{
    std::optional<AreaRow> row;
    if (s.step())
        row = readArea(s);
    // A statement left on a row keeps its read transaction open, and a later write on this
    // connection could then not take the write lock.
    s.reset();
    return row;
}

std::vector<YearRow> AreaStore::years(int county, int area, int lastYear)
{
    // Rows come in year order from FirstStatisticsYear to lastYear inclusive; a year with no
    // stored row is simply absent from the result.
    Statement& s = m_st->years.reset().bind(1, county).bind(2, area).bind(3, FirstStatisticsYear).bind(4, lastYear);
    std::vector<YearRow> out;
    while (s.step()) {
        YearRow y;
        y.county = county;
        y.area = area;
        y.year = static_cast<int>(s.integer(0));
        // Every value is read as an optional real, integer columns too, and a NULL stays empty.
        for (std::size_t i = 0; i < StatisticsValueCount; ++i)
            y.values[i] = s.optionalReal(static_cast<int>(i + 1));
        out.push_back(y);
    }
    return out;
}

// Only calibrations with a fit above zero count. The highest fit wins, and ties go to the latest
// id: two fits of 0.8 with ids 3 and 7 give id 7.
std::optional<Calibration> AreaStore::bestCalibration(const CalibrationKey& k)
{
    Statement& s = m_st->best.reset()
                       .bind(1, k.county)
                       .bind(2, k.area)
                       .bind(3, k.startYear)
                       .bind(4, k.calfMortality)
                       .bind(5, k.bullMortality)
                       .bind(6, k.cowMortality);
    std::optional<Calibration> best;
    if (s.step())
        best = Calibration{s.real(0), s.real(1), s.integer(2), s.real(3), s.real(4)};
    s.reset();
    return best;
}

void AreaStore::addUpload(const Upload& u)
{
    // One timestamp serves both the installation's first_upload and the calibration's received
    // time.
    const std::string now = utcNow();
    Transaction t(m_db);
    // An installation already known keeps its original first_upload, because the conflict update
    // touches only identity_a.
    Statement& inst = m_st->installation.reset().bind(1, u.identityA).bind(2, u.identityB).bind(3, now);
    if (!inst.step())
        throw SqliteError("installationen kunde inte registreras", 0);
    const std::int64_t installation = inst.integer(0);
    // Reset before the calibration insert so the finished statement holds no open read, as in
    // single.
    inst.reset();
    m_st->upload.reset()
        .bind(1, now)
        .bind(2, installation)
        .bind(3, u.key.county)
        .bind(4, u.key.area)
        .bind(5, u.key.startYear)
        .bind(6, u.key.calfMortality)
        .bind(7, u.key.bullMortality)
        .bind(8, u.key.cowMortality)
        .bind(9, u.values.fit)
        .bind(10, u.values.startDensity)
        .bind(11, u.values.capacity)
        .bind(12, u.values.capacityTrend)
        .bind(13, u.values.densitySpread)
        .bind(14, u.years)
        .run();
    t.commit();
}

// Areas are written before years, matching the foreign key from each statistics row to its area.
void AreaStore::importData(const std::vector<AreaRow>& areas, const std::vector<YearRow>& years)
{
    Transaction t(m_db);
    for (const AreaRow& a : areas) {
        m_st->areaUpsert.reset()
            .bind(1, a.county)
            .bind(2, a.area)
            .bind(3, a.name)
            .bind(4, a.countyName)
            .bind(5, a.huntingHa)
            .bind(6, a.landHa)
            .bind(7, a.forestHa)
            .bind(8, a.openAHa)
            .bind(9, a.openBHa)
            .bind(10, a.urbanHa)
            .bind(11, a.capacity)
            .bind(12, a.capacityTrend)
            .run();
    }
    for (const YearRow& y : years) {
        Statement& s = m_st->yearUpsert.reset().bind(1, y.county).bind(2, y.area).bind(3, y.year);
        for (std::size_t i = 0; i < StatisticsValueCount; ++i) {
            const int index = static_cast<int>(i + 4);
            // A missing value is stored as NULL. Real columns keep their value and the others are
            // rounded to the nearest integer, half away from zero, so 12.5 becomes 13.
            const std::optional<double>& v = y.values[i];
            if (!v)
                s.bindNull(index);
            else if (StatisticsColumns[i].kind == ValueKind::Real)
                s.bind(index, *v);
            else
                s.bind(index, static_cast<std::int64_t>(std::llround(*v)));
        }
        s.run();
    }
    t.commit();
}

std::int64_t AreaStore::uploadCount()
{
    Statement& s = m_st->uploads.reset();
    // No row counts as 0.
    const std::int64_t n = s.step() ? s.integer(0) : 0;
    s.reset();
    return n;
}

} // namespace ravik::server
