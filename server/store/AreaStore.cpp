/*
 * Keeps the areas, their yearly statistics and their surveys on one database connection. The
 * constructor brings the schema up to SchemaVersion, prepares every statement once in Statements,
 * and hands the same connection to the upload ledger, the upload counts and the overview reader.
 * Readers reset a statement, bind its values and step through its rows; the single-row readers
 * reset again afterwards so no read stays open. importData writes areas, statistics and surveys as
 * upserts in one transaction, so importing the same rows twice leaves one copy of each.
 */
#include "store/AreaStore.h"

#include "store/OpenDatabase.h"
#include "store/Schema.h"

#include <chrono>
#include <utility>
#include <cmath>
#include <ctime>

namespace ravik::server {

namespace {

// The lock number of PostgreSQL's advisory lock for creating the schema.
constexpr std::int64_t SchemaLock = 0x5241564B00000001;

// Each column name is prefixed with ", ", so the list can be appended directly after a leading
// column such as year.
std::string statisticsColumnList()
{
    std::string s;
    for (const StatisticsColumn& c : StatisticsColumns) {
        s += ", ";
        s += c.sqlName;
    }
    return s;
}

// Builds the statistics upsert from StatisticsColumns: placeholders ?1 to ?3 take county, area and
// year, and column i takes ?(i + 4), the numbering importData binds to. With two columns x and y
// it gives VALUES (?1, ?2, ?3, ?4, ?5), and on a repeated county, area and year it runs SET x =
// excluded.x, y = excluded.y.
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

// The method whose name SurveyMethodName gives; the import stores no other.
SurveyMethod surveyMethodNamed(const std::string& name)
{
    // A name that matches neither method is read as SurveyMethod::Other rather than failing the
    // query.
    for (SurveyMethod m : {SurveyMethod::Aerial, SurveyMethod::PelletGroup})
        if (name == SurveyMethodName(m))
            return m;
    return SurveyMethod::Other;
}

// This column order is the order readArea reads by index (0 to 11) and the order areaUpsert binds
// by placeholder (1 to 12), so the three must change together.
const char* const AreaColumns =
    "county, area, name, county_name, hunting_ha, land_ha, forest_ha, open_a_ha, open_b_ha, urban_ha, capacity, "
    "capacity_trend";

} // namespace

// Holds every prepared statement of the store. list and at share the same order by area, so the
// OFFSET that at takes is the index positionOf finds in areasOf. any counts at most one row
// through its LIMIT 1 subquery, giving 0 or 1, and uploads leaves banned records out of its count.
struct AreaStore::Statements
{
    explicit Statements(SqlDatabase& db)
        : list(db.prepare(std::string("SELECT ") + AreaColumns + " FROM areas WHERE county = ?1 ORDER BY area")),
          at(db.prepare(std::string("SELECT ") + AreaColumns
                        + " FROM areas WHERE county = ?1 ORDER BY area LIMIT 1 OFFSET ?2")),
          one(db.prepare(std::string("SELECT ") + AreaColumns + " FROM areas WHERE county = ?1 AND area = ?2")),
          any(db.prepare("SELECT count(*) FROM (SELECT 1 FROM areas LIMIT 1) AS a")),
          years(db.prepare("SELECT year" + statisticsColumnList()
                           + " FROM statistics WHERE county = ?1 AND area = ?2 AND year BETWEEN ?3 AND ?4 ORDER BY year")),
          lastYear(db.prepare("SELECT max(year) FROM statistics WHERE county = ?1 AND area = ?2 AND year BETWEEN ?3 AND ?4")),
          uploads(db.prepare("SELECT count(*) FROM audit WHERE verdict <> 'banned'")),
          areaUpsert(db.prepare(std::string("INSERT INTO areas (") + AreaColumns
                                + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
                                  "ON CONFLICT (county, area) DO UPDATE SET name = excluded.name, "
                                  "county_name = excluded.county_name, hunting_ha = excluded.hunting_ha, "
                                  "land_ha = excluded.land_ha, forest_ha = excluded.forest_ha, "
                                  "open_a_ha = excluded.open_a_ha, open_b_ha = excluded.open_b_ha, "
                                  "urban_ha = excluded.urban_ha, capacity = excluded.capacity, "
                                  "capacity_trend = excluded.capacity_trend")),
          yearUpsert(db.prepare(statisticsUpsert())),
          surveys(db.prepare("SELECT year, method, density, cv FROM surveys WHERE county = ?1 AND area = ?2 "
                             "ORDER BY year, method")),
          surveyUpsert(db.prepare("INSERT INTO surveys (county, area, year, method, density, cv) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (county, area, year, method) "
                                  "DO UPDATE SET density = excluded.density, cv = excluded.cv"))
    {
    }

    std::unique_ptr<SqlStatement> list, at, one, any, years, lastYear, uploads, areaUpsert, yearUpsert, surveys,
        surveyUpsert;
};

// createSchema must run first, because the statements prepared next name the tables it creates.
AreaStore::AreaStore(const std::string& location, bool create) : m_db(OpenDatabase(location, create))
{
    createSchema();
    m_st = std::make_unique<Statements>(*m_db);
    m_uploads = std::make_unique<UploadLedger>(*m_db);
    m_counts = std::make_unique<UploadCounts>(*m_db);
    m_overview = std::make_unique<OverviewReader>(*m_db);
}

AreaStore::~AreaStore() = default;

void AreaStore::createSchema()
{
    Transaction t(*m_db);
    // On PostgreSQL, the transaction-scoped advisory lock serializes connections that start at the
    // same time, so only one creates or migrates the schema while the others wait for its commit.
    if (m_db->dialect() == SqlDialect::Postgres)
        m_db->exec("SELECT pg_advisory_xact_lock(" + std::to_string(SchemaLock) + ")");
    m_db->exec(SchemaFor(m_db->dialect()));
    std::unique_ptr<SqlStatement> version = m_db->prepare("SELECT max(version) FROM schema_info");
    // A database without a version row gives no stored version and is treated as new: its indexes
    // are made and SchemaVersion is inserted.
    const std::optional<std::int64_t> stored = version->step() ? version->optionalInteger(0) : std::nullopt;
    // The statement is destroyed before the migrations run on the same connection.
    version.reset();
    if (stored && *stored > SchemaVersion)
        throw DatabaseError("Databasen är skapad av en nyare version av dataservern (schema " + std::to_string(*stored)
                            + ").");
    // The migrations chain: a version 1 database runs MigrationFrom1 and then MigrationFrom2,
    // because 1 is also at most 2. A version 2 database runs only MigrationFrom2, and a database
    // above version 2 runs neither.
    if (stored && *stored == 1)
        m_db->exec(MigrationFrom1For(m_db->dialect()));
    if (stored && *stored <= 2)
        m_db->exec(MigrationFrom2For(m_db->dialect()));
    // The indexes are made once per version: making one (even one that exists) locks its table
    // against writers on PostgreSQL, and every new connection passes here.
    if (!stored || *stored < SchemaVersion)
        m_db->exec(IndexesFor(m_db->dialect()));
    if (!stored)
        m_db->prepare("INSERT INTO schema_info (version) VALUES (?1)")->bind(1, SchemaVersion).run();
    else if (*stored < SchemaVersion)
        m_db->prepare("UPDATE schema_info SET version = ?1")->bind(1, SchemaVersion).run();
    // The schema, the migrations and the version row are all committed in this one step.
    t.commit();
}

AreaRow AreaStore::readArea(SqlStatement& s) const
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

// Asks only whether at least one area exists; the reset afterwards closes the read, as in single.
bool AreaStore::empty()
{
    SqlStatement& s = m_st->any->reset();
    const bool any = s.step() && s.integer(0) != 0;
    s.reset();
    return !any;
}

std::vector<AreaRow> AreaStore::areasOf(int county)
{
    SqlStatement& s = m_st->list->reset().bind(1, county);
    std::vector<AreaRow> out;
    while (s.step())
        out.push_back(readArea(s));
    return out;
}

// position is zero-based: position 2 is the county's third row when ordered by area number, the
// same row that positionOf reports as 2.
std::optional<AreaRow> AreaStore::areaAt(int county, int position)
{
    return single(m_st->at->reset().bind(1, county).bind(2, position));
}

std::optional<AreaRow> AreaStore::area(int county, int number)
{
    return single(m_st->one->reset().bind(1, county).bind(2, number));
}

std::optional<AreaRow> AreaStore::single(SqlStatement& s)
{
    std::optional<AreaRow> row;
    if (s.step())
        row = readArea(s);
    // A statement left on a row keeps its read transaction open, and a later write on this
    // connection could then not take the write lock.
    s.reset();
    return row;
}

// Column 0 is the year, so statistics value i is read from column i + 1; a NULL column leaves that
// value empty.
std::vector<YearRow> AreaStore::years(int county, int area, int lastYear)
{
    SqlStatement& s = m_st->years->reset().bind(1, county).bind(2, area).bind(3, FirstStatisticsYear).bind(4, lastYear);
    std::vector<YearRow> out;
    while (s.step()) {
        YearRow y;
        y.county = county;
        y.area = area;
        y.year = static_cast<int>(s.integer(0));
        for (std::size_t i = 0; i < StatisticsValueCount; ++i)
            y.values[i] = s.optionalReal(static_cast<int>(i + 1));
        out.push_back(y);
    }
    return out;
}

// max() over no rows still returns one row, holding NULL, so an area with no years in the range
// yields nullopt instead of 0.
std::optional<int> AreaStore::lastYear(int county, int area, int upTo)
{
    SqlStatement& s = m_st->lastYear->reset().bind(1, county).bind(2, area).bind(3, FirstStatisticsYear).bind(4, upTo);
    std::optional<int> year;
    if (s.step() && !s.isNull(0))
        year = static_cast<int>(s.integer(0));
    s.reset();
    return year;
}

std::vector<PopulationSurvey> AreaStore::surveys(int county, int area)
{
    SqlStatement& s = m_st->surveys->reset().bind(1, county).bind(2, area);
    std::vector<PopulationSurvey> out;
    while (s.step()) {
        PopulationSurvey p;
        p.year = static_cast<int>(s.integer(0));
        p.method = surveyMethodNamed(s.text(1));
        p.density = s.real(2);
        p.cv = s.real(3);
        out.push_back(p);
    }
    return out;
}

std::optional<Calibration> AreaStore::bestCalibration(const CalibrationKey& k, const CalibrationBounds& b)
{
    return m_uploads->best(k, b);
}

// Scans the whole county list; the index it finds is valid for areaAt, because both read the areas
// in the same order.
std::optional<int> AreaStore::positionOf(int county, int area)
{
    const std::vector<AreaRow> list = areasOf(county);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].area == area)
            return static_cast<int>(i);
    return std::nullopt;
}

void AreaStore::importData(const std::vector<AreaRow>& areas, const std::vector<YearRow>& years,
                           const std::vector<SurveyRow>& surveys)
{
    Transaction t(*m_db);
    for (const AreaRow& a : areas) {
        m_st->areaUpsert->reset()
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
        SqlStatement& s = m_st->yearUpsert->reset().bind(1, y.county).bind(2, y.area).bind(3, y.year);
        for (std::size_t i = 0; i < StatisticsValueCount; ++i) {
            // Statistics value i binds to ?(i + 4), after county, area and year, matching
            // statisticsUpsert.
            const int index = static_cast<int>(i + 4);
            const std::optional<double>& v = y.values[i];
            // An empty value is stored as NULL, a Real column as the double itself, and any other
            // kind as an integer rounded with llround, so 12.0 is bound as 12 and 2.5 as 3.
            if (!v)
                s.bindNull(index);
            else if (StatisticsColumns[i].kind == ValueKind::Real)
                s.bind(index, *v);
            else
                s.bind(index, static_cast<std::int64_t>(std::llround(*v)));
        }
        s.run();
    }
    for (const SurveyRow& r : surveys) {
        // The method is stored under its SurveyMethodName, the text that surveyMethodNamed maps
        // back to a method when reading.
        m_st->surveyUpsert->reset()
            .bind(1, r.county)
            .bind(2, r.area)
            .bind(3, r.survey.year)
            .bind(4, std::string(SurveyMethodName(r.survey.method)))
            .bind(5, r.survey.density)
            .bind(6, r.survey.cv)
            .run();
    }
    t.commit();
}

std::int64_t AreaStore::uploadCount()
{
    SqlStatement& s = m_st->uploads->reset();
    // A count query returns one row; the fallback 0 covers only a statement that steps no row.
    const std::int64_t n = s.step() ? s.integer(0) : 0;
    s.reset();
    return n;
}

} // namespace ravik::server
