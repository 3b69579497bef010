#pragma once

#include "store/Sql.h"

#include <string>
#include <vector>

namespace ravik::server {

/// The version of the tables this server creates and reads; a database of a newer one is refused.
constexpr int SchemaVersion = 1;

/// The statements that create every table and index missing from a database of `dialect`.
std::string SchemaFor(SqlDialect dialect);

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
