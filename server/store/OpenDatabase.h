#pragma once

#include "store/Sql.h"

#include <memory>
#include <string>
#include <string_view>

namespace ravik::server {

/// A database given as "postgresql://USER@HOST:PORT/DB" (or "postgres://") is a PostgreSQL
/// server; anything else is an SQLite file, created when `create` is set.
bool IsPostgresLocation(std::string_view location);
std::unique_ptr<SqlDatabase> OpenDatabase(const std::string& location, bool create);

} // namespace ravik::server
