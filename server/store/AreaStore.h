#pragma once

#include "store/Records.h"
#include "store/OverviewReader.h"
#include "store/Sql.h"
#include "store/UploadCounts.h"
#include "store/UploadLedger.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ravik::server {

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
    /// The population surveys published for an area, by year (and method within a year).
    std::vector<PopulationSurvey> surveys(int county, int area);
    /// The position of an area in its county's list.
    std::optional<int> positionOf(int county, int area);
    /// The calibration served for `key` (see UploadLedger::best).
    std::optional<Calibration> bestCalibration(const CalibrationKey& key, const CalibrationBounds& bounds);
    /// The uploads: the calibrations kept with the server's verdict, and the record of each.
    UploadLedger& uploads() { return *m_uploads; }
    /// The uploads of each client and minute, for a limit that holds across servers.
    UploadCounts& uploadCounts() { return *m_counts; }
    /// What the overview pages read.
    OverviewReader& overview() { return *m_overview; }
    /// Inserts or replaces areas, years and surveys (a survey of the same area, year and method
    /// is replaced), all in one transaction: all or nothing.
    void importData(const std::vector<AreaRow>& areas, const std::vector<YearRow>& years,
                    const std::vector<SurveyRow>& surveys = {});
    /// Number of uploads stored (each is on record, whatever became of it; for the operator and
    /// the tests).
    std::int64_t uploadCount();
    /// The connection itself, for copying and inspecting the tables.
    SqlDatabase& database() { return *m_db; }

private:
    struct Statements;
    void createSchema();
    AreaRow readArea(SqlStatement& s) const;
    std::optional<AreaRow> single(SqlStatement& s);

    std::unique_ptr<SqlDatabase> m_db;
    std::unique_ptr<Statements> m_st;
    std::unique_ptr<UploadLedger> m_uploads;
    std::unique_ptr<UploadCounts> m_counts;
    std::unique_ptr<OverviewReader> m_overview;
};

} // namespace ravik::server
