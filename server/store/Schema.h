#pragma once

#include "store/Sql.h"

#include <string>
#include <vector>

namespace ravik::server {

/// The version of the tables this server creates and reads; a database of a newer one is refused.
/// Version 2 added the server's own verdict on each calibration, the record of every upload, the
/// pinned calibrations and the bans. The surveys came later within version 2: their table is
/// created where it is missing like every other, and a server that does not know it serves on.
/// Version 3 added the winter density and the course of the server's replay of a verified
/// calibration, which the overview pages show.
constexpr int SchemaVersion = 3;

/// The statements that create every table missing from a database of `dialect`.
std::string SchemaFor(SqlDialect dialect);
/// The statements that create every index missing (after any migration).
std::string IndexesFor(SqlDialect dialect);
/// The statements that bring the tables of version 1 to the current version.
std::string MigrationFrom1For(SqlDialect dialect);
/// Adds the replayed winter density and course of a verified calibration (version 2 to 3).
std::string MigrationFrom2For(SqlDialect dialect);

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

} // namespace ravik::server
