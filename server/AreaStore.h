#pragma once

#include "Sql.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ravik::server {

/// The first calendar year the server hands out statistics for.
constexpr int FirstStatisticsYear = 2012;
/// Area number of a county's whole-county entry (and of the whole country).
constexpr int WholeCountyArea = 0;

/// A management area (or a county or the whole country, area number 0) with its land.
struct AreaRow
{
    int county = 0;
    int area = 0;
    std::string name;
    std::string countyName;
    std::int64_t huntingHa = 0;
    std::int64_t landHa = 0;
    std::int64_t forestHa = 0;
    std::int64_t openAHa = 0;
    std::int64_t openBHa = 0;
    std::int64_t urbanHa = 0;
    std::int64_t capacity = 0;  ///< default carrying capacity, moose per 1000 ha
    double capacityTrend = 0;   ///< yearly change of the capacity, in carrying-capacity control units
};

/// How a statistics value is written and checked.
enum class ValueKind {
    Integer,        ///< a whole number
    RoundedInteger, ///< read as a decimal number, kept and served rounded (slaughter weights)
    Real,           ///< served with three decimals and a decimal comma
};

struct StatisticsColumn
{
    const char* csvName;
    const char* sqlName;
    ValueKind kind;
    double min;
    double max;
};

/// The statistics of a year after the year itself, in the order the area answer serves them.
constexpr std::size_t StatisticsValueCount = 20;
extern const std::array<StatisticsColumn, StatisticsValueCount> StatisticsColumns;

/// One area's statistics of one year; an empty value is missing.
struct YearRow
{
    int county = 0;
    int area = 0;
    int year = 0;
    std::array<std::optional<double>, StatisticsValueCount> values{};
};

/// What a stored calibration is kept for: an area, a start year and the mortality settings.
struct CalibrationKey
{
    int county = 0;
    int area = 0;
    int startYear = 0;
    int calfMortality = 0;
    int bullMortality = 0;
    int cowMortality = 0;
};

struct Calibration
{
    double fit = 0;
    double startDensity = 0;
    std::int64_t capacity = 0;
    double capacityTrend = 0;
    double densitySpread = 0;
};

/// What a calibration may hold to be stored and handed out: the ranges of the model's controls
/// it sets (start density and carrying capacity) and of the capacity trend.
struct CalibrationBounds
{
    double minDensity = 0;
    double maxDensity = 0;
    std::int64_t minCapacity = 0;
    std::int64_t maxCapacity = 0;
    double minTrend = 0;
    double maxTrend = 0;
};

/// One received calibration result with the installation that sent it.
struct Upload
{
    std::string identityA;
    std::string identityB;
    CalibrationKey key;
    Calibration values;
    int years = 0;
};

/// How a value of a stored table is read and written when a database is copied.
enum class ColumnType { Integer, Real, Text };

struct TableColumn
{
    std::string name;
    ColumnType type;
};

struct StoredTable
{
    std::string name;
    std::vector<TableColumn> columns; ///< the first is the order a copy reads the rows in
};

/// Every table of the data, in an order that keeps the references valid while copying.
const std::vector<StoredTable>& StoredTables();

/// The server's database, in an SQLite file or on a PostgreSQL server: the areas, their yearly
/// statistics, the installations that uploaded and the calibrations kept of what they sent. One
/// object is one connection, used by one thread at a time. Every statement is prepared once and
/// only ever gets its values bound.
class AreaStore
{
public:
    /// Opens the database (see OpenDatabase), creating its tables when `create` is set (a
    /// PostgreSQL database must exist; its tables are created when missing). Throws DatabaseError.
    AreaStore(const std::string& location, bool create);
    ~AreaStore();

    /// No area is stored yet (a new database).
    bool empty();
    /// The entries of a county's list in their served order: the whole county, then its areas
    /// by number.
    std::vector<AreaRow> areasOf(int county);
    std::optional<AreaRow> areaAt(int county, int position);
    std::optional<AreaRow> area(int county, int number);
    /// The stored years of an area from FirstStatisticsYear to `lastYear`, by year.
    std::vector<YearRow> years(int county, int area, int lastYear);
    /// The last stored year of an area from FirstStatisticsYear to `lastYear`.
    std::optional<int> lastYear(int county, int area, int lastYear);
    /// The stored calibration with the best fit in (0, 1] (the latest among equals) of those
    /// within `bounds` and with a spread of at least 0.
    std::optional<Calibration> bestCalibration(const CalibrationKey& key, const CalibrationBounds& bounds);
    /// Stores an upload in its own transaction and keeps, of its key, only the `keep` best and
    /// the `keep` latest calibrations (an installation left without any goes too); returns once
    /// it is committed.
    void addUpload(const Upload& upload, int keep);
    /// Inserts or replaces areas and years, all in one transaction: all or nothing.
    void importData(const std::vector<AreaRow>& areas, const std::vector<YearRow>& years);
    /// Number of stored uploads (for the operator and the tests).
    std::int64_t uploadCount();
    /// The connection itself, for copying and inspecting the tables.
    SqlDatabase& database() { return *m_db; }

private:
    struct Statements;
    void createSchema();
    void storeUpload(const Upload& upload, int keep);
    AreaRow readArea(SqlStatement& s) const;
    std::optional<AreaRow> single(SqlStatement& s);

    std::unique_ptr<SqlDatabase> m_db;
    std::unique_ptr<Statements> m_st;
};

} // namespace ravik::server
