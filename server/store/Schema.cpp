/*
 * Builds the SQL that creates, migrates and indexes the database for either SQLite or PostgreSQL
 * from one shared text, and lists the copied tables with their column types. Each text carries
 * placeholder tokens that withTypes swaps for the dialect's own types before it is handed out. The
 * schema runs first, then any migration the stored version calls for, then the indexes, because
 * some indexes read columns that only a migration adds to an old table. StoredTables mirrors the
 * created tables column by column, so a column added to or renamed in the schema text must be
 * changed there as well.
 */
#include "store/Schema.h"

#include "store/StatisticsColumns.h"

#include <utility>

namespace ravik::server {

namespace {

// The one schema of both back ends; {INT}, {REAL}, {ID} and {NOROWID} take each one's types.
const char* const Schema = R"sql(
CREATE TABLE IF NOT EXISTS schema_info (version {INT} NOT NULL);
CREATE TABLE IF NOT EXISTS areas (
    county {INT} NOT NULL CHECK (county BETWEEN 1 AND 26),
    area {INT} NOT NULL CHECK (area BETWEEN 0 AND 99),
    name TEXT NOT NULL,
    county_name TEXT NOT NULL,
    hunting_ha {INT} NOT NULL,
    land_ha {INT} NOT NULL,
    forest_ha {INT} NOT NULL,
    open_a_ha {INT} NOT NULL,
    open_b_ha {INT} NOT NULL,
    urban_ha {INT} NOT NULL,
    capacity {INT} NOT NULL,
    capacity_trend {REAL} NOT NULL,
    PRIMARY KEY (county, area)
) {NOROWID};
CREATE TABLE IF NOT EXISTS statistics (
    county {INT} NOT NULL,
    area {INT} NOT NULL,
    year {INT} NOT NULL,
    tjur {INT}, ko {INT}, tjurkalv {INT}, kvigkalv {INT}, totalt {INT},
    tjurobs {REAL}, reprod {REAL}, obs {REAL},
    ungskog {INT}, regareal {INT},
    vikt_tjur {INT}, vikt_ko {INT}, vikt_tjurkalv {INT}, vikt_kvigkalv {INT},
    trafik_tjur {INT}, trafik_hondjur {INT}, trafik_kalv {INT}, trafik_okand {INT},
    varg {REAL}, bjorn {REAL},
    PRIMARY KEY (county, area, year),
    FOREIGN KEY (county, area) REFERENCES areas (county, area)
) {NOROWID};
CREATE TABLE IF NOT EXISTS surveys (
    county {INT} NOT NULL,
    area {INT} NOT NULL,
    year {INT} NOT NULL,
    method TEXT NOT NULL,
    density {REAL} NOT NULL CHECK (density > 0),
    cv {REAL} NOT NULL CHECK (cv > 0),
    PRIMARY KEY (county, area, year, method),
    FOREIGN KEY (county, area) REFERENCES areas (county, area)
) {NOROWID};
CREATE TABLE IF NOT EXISTS installations (
    id {ID},
    identity_a TEXT NOT NULL,
    identity_b TEXT NOT NULL,
    first_upload TEXT NOT NULL,
    UNIQUE (identity_a, identity_b)
);
CREATE TABLE IF NOT EXISTS calibrations (
    id {ID},
    received TEXT NOT NULL,
    installation {INT} NOT NULL REFERENCES installations (id),
    county {INT} NOT NULL,
    area {INT} NOT NULL,
    start_year {INT} NOT NULL,
    calf_mortality {INT} NOT NULL,
    bull_mortality {INT} NOT NULL,
    cow_mortality {INT} NOT NULL,
    fit {REAL} NOT NULL,
    start_density {REAL} NOT NULL,
    capacity {INT} NOT NULL,
    capacity_trend {REAL} NOT NULL,
    density_spread {REAL} NOT NULL,
    years {INT} NOT NULL,
    status TEXT NOT NULL DEFAULT 'pending',
    server_fit {REAL},
    winter_density {REAL},
    course TEXT,
    FOREIGN KEY (county, area) REFERENCES areas (county, area)
);
CREATE TABLE IF NOT EXISTS audit (
    id {ID},
    received TEXT NOT NULL,
    client_address TEXT NOT NULL,
    identity_a TEXT NOT NULL,
    identity_b TEXT NOT NULL,
    county {INT} NOT NULL,
    area {INT} NOT NULL,
    start_year {INT} NOT NULL,
    calf_mortality {INT} NOT NULL,
    bull_mortality {INT} NOT NULL,
    cow_mortality {INT} NOT NULL,
    claimed_fit {REAL} NOT NULL,
    start_density {REAL} NOT NULL,
    capacity {INT} NOT NULL,
    capacity_trend {REAL} NOT NULL,
    server_fit {REAL},
    verdict TEXT NOT NULL,
    reason TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS pins (
    county {INT} NOT NULL,
    area {INT} NOT NULL,
    start_year {INT} NOT NULL,
    calibration {INT} NOT NULL,
    pinned TEXT NOT NULL,
    PRIMARY KEY (county, area, start_year)
);
CREATE TABLE IF NOT EXISTS bans (
    kind TEXT NOT NULL,
    value TEXT NOT NULL,
    banned TEXT NOT NULL,
    PRIMARY KEY (kind, value)
);
CREATE TABLE IF NOT EXISTS health_checks (
    server TEXT PRIMARY KEY,
    checked TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS upload_counts (
    client TEXT NOT NULL,
    minute {INT} NOT NULL,
    uploads {INT} NOT NULL,
    PRIMARY KEY (client, minute)
);
)sql";

// Version 1 kept the calibrations without a verdict: they are replayed like new uploads, each with
// a record of its own.
const char* const MigrationFrom1 = R"sql(
ALTER TABLE calibrations ADD COLUMN status TEXT NOT NULL DEFAULT 'pending';
ALTER TABLE calibrations ADD COLUMN server_fit {REAL};
INSERT INTO audit (id, received, client_address, identity_a, identity_b, county, area, start_year, calf_mortality,
    bull_mortality, cow_mortality, claimed_fit, start_density, capacity, capacity_trend, server_fit, verdict, reason)
SELECT c.id, c.received, '', i.identity_a, i.identity_b, c.county, c.area, c.start_year, c.calf_mortality,
    c.bull_mortality, c.cow_mortality, c.fit, c.start_density, c.capacity, c.capacity_trend, NULL, 'pending', ''
FROM calibrations c JOIN installations i ON i.id = c.installation;
)sql";

// Version 2 kept no replayed course: a calibration verified before has none to show.
const char* const MigrationFrom2 = R"sql(
ALTER TABLE calibrations ADD COLUMN winter_density {REAL};
ALTER TABLE calibrations ADD COLUMN course TEXT;
)sql";

// The indexes, made after any migration has added the columns they read.
const char* const Indexes = R"sql(
DROP INDEX IF EXISTS calibrations_best;
CREATE INDEX IF NOT EXISTS calibrations_served ON calibrations
    (county, area, start_year, calf_mortality, bull_mortality, cow_mortality, status, server_fit DESC, id DESC);
CREATE INDEX IF NOT EXISTS calibrations_installation ON calibrations (installation);
CREATE INDEX IF NOT EXISTS calibrations_pending ON calibrations (status, id);
CREATE INDEX IF NOT EXISTS audit_area ON audit (county, area, id);
CREATE INDEX IF NOT EXISTS audit_verdict ON audit (verdict, id);
CREATE INDEX IF NOT EXISTS audit_received ON audit (received);
)sql";

// Replaces each placeholder with the dialect's type, one token kind after another. For example,
// under PostgreSQL "id {ID}," becomes "id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
// and ") {NOROWID};" becomes ") ;", which is still valid SQL.
std::string withTypes(SqlDialect dialect, std::string sql)
{
    const bool pg = dialect == SqlDialect::Postgres;
    // Under SQLite {ID} is INTEGER PRIMARY KEY, the rowid itself. Under PostgreSQL the identity is
    // BY DEFAULT, so an explicit id, as MigrationFrom1 inserts into audit, is accepted rather than
    // refused.
    const std::pair<std::string, std::string> types[] = {
        {"{INT}", pg ? "BIGINT" : "INTEGER"},
        {"{REAL}", pg ? "DOUBLE PRECISION" : "REAL"},
        {"{ID}", pg ? "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY"},
        {"{NOROWID}", pg ? "" : "WITHOUT ROWID"},
    };
    // The next search starts just past the inserted text, so a replacement is never scanned again.
    // When the replacement is empty it starts at the same spot, which is where the following text
    // now begins.
    for (const auto& [token, type] : types)
        for (std::size_t at = sql.find(token); at != std::string::npos; at = sql.find(token, at + type.size()))
            sql.replace(at, token.size(), type);
    return sql;
}

} // namespace

// Every CREATE in the schema text has IF NOT EXISTS, so on an existing database this adds only the
// tables it lacks and leaves the others and their rows alone.
std::string SchemaFor(SqlDialect dialect)
{
    return withTypes(dialect, Schema);
}

// The text drops calibrations_best if it is present and creates the others only where missing, so
// running it a second time changes nothing.
std::string IndexesFor(SqlDialect dialect)
{
    return withTypes(dialect, Indexes);
}

std::string MigrationFrom1For(SqlDialect dialect)
{
    std::string sql = withTypes(dialect, MigrationFrom1);
    // The copied rows carry explicit ids, which do not advance PostgreSQL's identity sequence.
    // setval with false makes the next generated id exactly max + 1, for example 42 after ids up
    // to 41, or 1 when audit is empty (coalesce gives 0). SQLite needs nothing, since its rowid
    // already continues above the largest id present.
    if (dialect == SqlDialect::Postgres)
        sql += "SELECT setval(pg_get_serial_sequence('audit', 'id'), (SELECT coalesce(max(id), 0) + 1 FROM audit), false);";
    return sql;
}

std::string MigrationFrom2For(SqlDialect dialect)
{
    return withTypes(dialect, MigrationFrom2);
}

const std::vector<StoredTable>& StoredTables()
{
    // Built once, on the first call, by the lambda; a function-local static is initialised only
    // once even when threads call at the same time, and later calls share the same vector.
    static const std::vector<StoredTable> tables = [] {
        using T = ColumnType;
        StoredTable areas{"areas",
                          {{"county", T::Integer}, {"area", T::Integer}, {"name", T::Text}, {"county_name", T::Text},
                           {"hunting_ha", T::Integer}, {"land_ha", T::Integer}, {"forest_ha", T::Integer},
                           {"open_a_ha", T::Integer}, {"open_b_ha", T::Integer}, {"urban_ha", T::Integer},
                           {"capacity", T::Integer}, {"capacity_trend", T::Real}}};
        // The statistics columns follow the three key columns in StatisticsColumns order under
        // their sqlName. Both Integer and RoundedInteger values are copied as integers and only
        // Real values as reals.
        StoredTable statistics{"statistics", {{"county", T::Integer}, {"area", T::Integer}, {"year", T::Integer}}};
        for (const StatisticsColumn& c : StatisticsColumns)
            statistics.columns.push_back({c.sqlName, c.kind == ValueKind::Real ? T::Real : T::Integer});
        StoredTable surveys{"surveys",
                            {{"county", T::Integer}, {"area", T::Integer}, {"year", T::Integer}, {"method", T::Text},
                             {"density", T::Real}, {"cv", T::Real}}};
        StoredTable installations{"installations",
                                  {{"id", T::Integer}, {"identity_a", T::Text}, {"identity_b", T::Text},
                                   {"first_upload", T::Text}}};
        StoredTable calibrations{"calibrations",
                                 {{"id", T::Integer}, {"received", T::Text}, {"installation", T::Integer},
                                  {"county", T::Integer}, {"area", T::Integer}, {"start_year", T::Integer},
                                  {"calf_mortality", T::Integer}, {"bull_mortality", T::Integer},
                                  {"cow_mortality", T::Integer}, {"fit", T::Real}, {"start_density", T::Real},
                                  {"capacity", T::Integer}, {"capacity_trend", T::Real}, {"density_spread", T::Real},
                                  {"years", T::Integer}, {"status", T::Text}, {"server_fit", T::Real},
                                  {"winter_density", T::Real}, {"course", T::Text}}};
        StoredTable audit{"audit",
                          {{"id", T::Integer}, {"received", T::Text}, {"client_address", T::Text},
                           {"identity_a", T::Text}, {"identity_b", T::Text}, {"county", T::Integer},
                           {"area", T::Integer}, {"start_year", T::Integer}, {"calf_mortality", T::Integer},
                           {"bull_mortality", T::Integer}, {"cow_mortality", T::Integer}, {"claimed_fit", T::Real},
                           {"start_density", T::Real}, {"capacity", T::Integer}, {"capacity_trend", T::Real},
                           {"server_fit", T::Real}, {"verdict", T::Text}, {"reason", T::Text}}};
        StoredTable pins{"pins",
                         {{"county", T::Integer}, {"area", T::Integer}, {"start_year", T::Integer},
                          {"calibration", T::Integer}, {"pinned", T::Text}}};
        StoredTable bans{"bans", {{"kind", T::Text}, {"value", T::Text}, {"banned", T::Text}}};
        // Areas come before statistics and surveys, and installations before calibrations, as
        // their foreign keys require. schema_info, health_checks and upload_counts are not listed,
        // so a copy carries none of their rows.
        return std::vector<StoredTable>{areas, statistics, surveys, installations, calibrations, audit, pins, bans};
    }();
    return tables;
}

} // namespace ravik::server
