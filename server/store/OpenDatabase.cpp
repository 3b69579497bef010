#include "store/OpenDatabase.h"

#include "store/Postgres.h"
#include "store/Sqlite.h"

namespace ravik::server {

bool IsPostgresLocation(std::string_view location)
{
    // rfind from position 0 can only match at the start, so each test checks a prefix.
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::unique_ptr<SqlDatabase> OpenDatabase(const std::string& location, bool create)
{
    if (IsPostgresLocation(location))
        return std::make_unique<PostgresDatabase>(location);
    return std::make_unique<SqliteDatabase>(location, create);
}

} // namespace ravik::server
