#include "store/AreaStore.h"

#include "store/OpenDatabase.h"
#include "store/Schema.h"

#include <chrono>
#include <utility>
#include <cmath>
#include <ctime>

namespace ravik::server {

namespace {

// Lock numbers of PostgreSQL's advisory locks: one for creating the schema, and one per
// calibration key so that two servers never prune the same key's rows at once.
constexpr std::int64_t SchemaLock = 0x5241564B00000001;

std::int64_t keyLock(const CalibrationKey& k)
{
    return 0x5241564C00000000 + (((((static_cast<std::int64_t>(k.county) * 100 + k.area) * 10000 + k.startYear) * 201
                                         + k.calfMortality) * 11 + k.bullMortality) * 7 + k.cowMortality);
}

const char* const CalibrationKeyMatch = "county = ?1 AND area = ?2 AND start_year = ?3 AND calf_mortality = ?4 "
                                        "AND bull_mortality = ?5 AND cow_mortality = ?6";

std::string statisticsColumnList()
{
    std::string s;
    for (const StatisticsColumn& c : StatisticsColumns) {
        s += ", ";
        s += c.sqlName;
    }
    return s;
}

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

const char* const AreaColumns =
    "county, area, name, county_name, hunting_ha, land_ha, forest_ha, open_a_ha, open_b_ha, urban_ha, capacity, "
    "capacity_trend";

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
    explicit Statements(SqlDatabase& db)
        : list(db.prepare(std::string("SELECT ") + AreaColumns + " FROM areas WHERE county = ?1 ORDER BY area")),
          at(db.prepare(std::string("SELECT ") + AreaColumns
                        + " FROM areas WHERE county = ?1 ORDER BY area LIMIT 1 OFFSET ?2")),
          one(db.prepare(std::string("SELECT ") + AreaColumns + " FROM areas WHERE county = ?1 AND area = ?2")),
          any(db.prepare("SELECT count(*) FROM (SELECT 1 FROM areas LIMIT 1) AS a")),
          years(db.prepare("SELECT year" + statisticsColumnList()
                           + " FROM statistics WHERE county = ?1 AND area = ?2 AND year BETWEEN ?3 AND ?4 ORDER BY year")),
          lastYear(db.prepare("SELECT max(year) FROM statistics WHERE county = ?1 AND area = ?2 AND year BETWEEN ?3 AND ?4")),
          best(db.prepare(std::string("SELECT fit, start_density, capacity, capacity_trend, density_spread FROM calibrations "
                                      "WHERE ")
                          + CalibrationKeyMatch
                          + " AND fit > 0 AND fit <= 1 AND start_density BETWEEN ?7 AND ?8 "
                            "AND capacity BETWEEN ?9 AND ?10 AND capacity_trend BETWEEN ?11 AND ?12 "
                            "AND density_spread >= 0 ORDER BY fit DESC, id DESC LIMIT 1")),
          installation(db.prepare("INSERT INTO installations (identity_a, identity_b, first_upload) VALUES (?1, ?2, ?3) "
                                  "ON CONFLICT (identity_a, identity_b) DO UPDATE SET identity_a = excluded.identity_a "
                                  "RETURNING id")),
          upload(db.prepare("INSERT INTO calibrations (received, installation, county, area, start_year, calf_mortality, "
                            "bull_mortality, cow_mortality, fit, start_density, capacity, capacity_trend, density_spread, "
                            "years) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)")),
          prune(db.prepare(std::string("DELETE FROM calibrations WHERE ") + CalibrationKeyMatch
                           + " AND id NOT IN (SELECT id FROM calibrations WHERE " + CalibrationKeyMatch
                           + " ORDER BY fit DESC, id DESC LIMIT ?7) AND id NOT IN (SELECT id FROM calibrations WHERE "
                           + CalibrationKeyMatch + " ORDER BY id DESC LIMIT ?7) RETURNING installation")),
          orphan(db.prepare("DELETE FROM installations WHERE id = ?1 AND NOT EXISTS "
                            "(SELECT 1 FROM calibrations WHERE installation = ?1)")),
          uploads(db.prepare("SELECT count(*) FROM calibrations")),
          areaUpsert(db.prepare(std::string("INSERT INTO areas (") + AreaColumns
                                + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
                                  "ON CONFLICT (county, area) DO UPDATE SET name = excluded.name, "
                                  "county_name = excluded.county_name, hunting_ha = excluded.hunting_ha, "
                                  "land_ha = excluded.land_ha, forest_ha = excluded.forest_ha, "
                                  "open_a_ha = excluded.open_a_ha, open_b_ha = excluded.open_b_ha, "
                                  "urban_ha = excluded.urban_ha, capacity = excluded.capacity, "
                                  "capacity_trend = excluded.capacity_trend")),
          yearUpsert(db.prepare(statisticsUpsert())),
          keyLock(db.dialect() == SqlDialect::Postgres ? db.prepare("SELECT pg_advisory_xact_lock(?1)") : nullptr)
    {
    }

    std::unique_ptr<SqlStatement> list, at, one, any, years, lastYear, best, installation, upload, prune, orphan, uploads,
        areaUpsert, yearUpsert, keyLock;
};

AreaStore::AreaStore(const std::string& location, bool create) : m_db(OpenDatabase(location, create))
{
    createSchema();
    m_st = std::make_unique<Statements>(*m_db);
}

AreaStore::~AreaStore() = default;

void AreaStore::createSchema()
{
    Transaction t(*m_db);
    if (m_db->dialect() == SqlDialect::Postgres)
        m_db->exec("SELECT pg_advisory_xact_lock(" + std::to_string(SchemaLock) + ")");
    m_db->exec(SchemaFor(m_db->dialect()));
    std::unique_ptr<SqlStatement> version = m_db->prepare("SELECT max(version) FROM schema_info");
    const std::optional<std::int64_t> stored = version->step() ? version->optionalInteger(0) : std::nullopt;
    version.reset();
    if (stored && *stored > SchemaVersion)
        throw DatabaseError("Databasen är skapad av en nyare version av dataservern (schema " + std::to_string(*stored)
                            + ").");
    if (!stored)
        m_db->prepare("INSERT INTO schema_info (version) VALUES (?1)")->bind(1, SchemaVersion).run();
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

std::optional<int> AreaStore::lastYear(int county, int area, int upTo)
{
    SqlStatement& s = m_st->lastYear->reset().bind(1, county).bind(2, area).bind(3, FirstStatisticsYear).bind(4, upTo);
    std::optional<int> year;
    if (s.step() && !s.isNull(0))
        year = static_cast<int>(s.integer(0));
    s.reset();
    return year;
}

std::optional<Calibration> AreaStore::bestCalibration(const CalibrationKey& k, const CalibrationBounds& b)
{
    SqlStatement& s = m_st->best->reset()
                          .bind(1, k.county)
                          .bind(2, k.area)
                          .bind(3, k.startYear)
                          .bind(4, k.calfMortality)
                          .bind(5, k.bullMortality)
                          .bind(6, k.cowMortality)
                          .bind(7, b.minDensity)
                          .bind(8, b.maxDensity)
                          .bind(9, b.minCapacity)
                          .bind(10, b.maxCapacity)
                          .bind(11, b.minTrend)
                          .bind(12, b.maxTrend);
    std::optional<Calibration> best;
    if (s.step())
        best = Calibration{s.real(0), s.real(1), s.integer(2), s.real(3), s.real(4)};
    s.reset();
    return best;
}

void AreaStore::addUpload(const Upload& u, int keep)
{
    // Two servers on one PostgreSQL database may meet in a deadlock or a serialisation
    // failure; the transaction is then rolled back whole and tried again.
    for (int attempt = 1;; ++attempt) {
        try {
            storeUpload(u, keep);
            return;
        } catch (const DatabaseError& e) {
            const bool retry = e.state() == "40P01" || e.state() == "40001";
            if (!retry || attempt == 3)
                throw;
        }
    }
}

void AreaStore::storeUpload(const Upload& u, int keep)
{
    const std::string now = utcNow();
    Transaction t(*m_db);
    if (m_st->keyLock)
        m_st->keyLock->reset().bind(1, keyLock(u.key)).run();
    SqlStatement& inst = m_st->installation->reset().bind(1, u.identityA).bind(2, u.identityB).bind(3, now);
    if (!inst.step())
        throw DatabaseError("installationen kunde inte registreras");
    const std::int64_t installation = inst.integer(0);
    inst.reset();
    m_st->upload->reset()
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
    SqlStatement& prune = m_st->prune->reset()
                              .bind(1, u.key.county)
                              .bind(2, u.key.area)
                              .bind(3, u.key.startYear)
                              .bind(4, u.key.calfMortality)
                              .bind(5, u.key.bullMortality)
                              .bind(6, u.key.cowMortality)
                              .bind(7, keep);
    std::vector<std::int64_t> installations;
    while (prune.step())
        installations.push_back(prune.integer(0));
    prune.reset();
    for (std::int64_t id : installations)
        m_st->orphan->reset().bind(1, id).run();
    t.commit();
}

void AreaStore::importData(const std::vector<AreaRow>& areas, const std::vector<YearRow>& years)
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
            const int index = static_cast<int>(i + 4);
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
    SqlStatement& s = m_st->uploads->reset();
    const std::int64_t n = s.step() ? s.integer(0) : 0;
    s.reset();
    return n;
}

} // namespace ravik::server
