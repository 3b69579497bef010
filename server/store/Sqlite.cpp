/*
 * Implements the SQL interfaces over the SQLite C library: statements prepare, bind, step and read
 * columns, and the connection runs plain SQL and transactions. Each failing call throws
 * DatabaseError, carrying the SQLite result code and the connection's own message where a handle
 * exists.
 */
#include "store/Sqlite.h"

#include <sqlite3.h>

namespace ravik::server {

namespace {

// With a connection, sqlite3_errmsg gives the message of its most recent failure. Without one,
// only the generic text for the result code is available.
[[noreturn]] void fail(sqlite3* db, int code, const std::string& context)
{
    throw DatabaseError(context + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)), code);
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db)
{
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and run many times.
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc, "SQL kunde inte förberedas");
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

SqlStatement& SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    return *this;
}

SqlStatement& SqliteStatement::bindInteger(int index, std::int64_t value)
{
    if (const int rc = sqlite3_bind_int64(m_stmt, index, value); rc != SQLITE_OK)
        fail(m_db, rc, "bindning");
    return *this;
}

SqlStatement& SqliteStatement::bindReal(int index, double value)
{
    if (const int rc = sqlite3_bind_double(m_stmt, index, value); rc != SQLITE_OK)
        fail(m_db, rc, "bindning");
    return *this;
}

SqlStatement& SqliteStatement::bindText(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text before returning, so the memory behind the
    // string_view may be released once bind returns.
    if (const int rc = sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        rc != SQLITE_OK)
        fail(m_db, rc, "bindning");
    return *this;
}

SqlStatement& SqliteStatement::bindNull(int index)
{
    if (const int rc = sqlite3_bind_null(m_stmt, index); rc != SQLITE_OK)
        fail(m_db, rc, "bindning");
    return *this;
}

// SQLITE_ROW and SQLITE_DONE are the only normal outcomes. Every other code, busy after the
// timeout included, throws; fail never returns, so control never reaches the end of the function.
bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(m_db, rc, "SQL-fel");
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

std::string SqliteStatement::text(int column) const
{
    // The text is fetched before its byte count, so the count is that of the fetched text. A NULL
    // column yields a null pointer and so an empty string.
    const unsigned char* p = sqlite3_column_text(m_stmt, column);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
             : std::string();
}

SqliteDatabase::SqliteDatabase(const std::string& path, bool create)
{
    // SQLITE_OPEN_NOMUTEX leaves locking out of the connection, which is why the connection must
    // be used by only one thread at a time.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can give a handle even when it fails; it holds the message and must
        // still be closed.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("Databasen " + path + " kunde inte öppnas: " + message, rc);
    }
    // Writers from other connections (another thread, an import) wait instead of failing.
    sqlite3_busy_timeout(m_db, 10000);
    // synchronous=FULL makes each commit wait until the write-ahead log is on disk.
    // foreign_keys=ON is set per connection in SQLite, so the schema's REFERENCES are checked only
    // on connections opened here.
    try {
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec("PRAGMA foreign_keys=ON");
    } catch (...) {
        // Not a database, or not readable: the file is left as it was.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteDatabase::~SqliteDatabase()
{
    // sqlite3_close_v2 does not fail while statements are still open: the connection is closed
    // once the last of them is finalized.
    sqlite3_close_v2(m_db);
}

void SqliteDatabase::exec(std::string_view sql)
{
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message is copied before sqlite3_free releases SQLite's buffer.
        const std::string what = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw DatabaseError("SQL-fel: " + what, rc);
    }
}

std::unique_ptr<SqlStatement> SqliteDatabase::prepare(std::string_view sql)
{
    return std::make_unique<SqliteStatement>(m_db, sql);
}

void SqliteDatabase::begin()
{
    // Take the write lock at once, so two writers never deadlock upgrading read locks.
    exec("BEGIN IMMEDIATE");
}

void SqliteDatabase::commit()
{
    exec("COMMIT");
}

void SqliteDatabase::rollback()
{
    exec("ROLLBACK");
}

} // namespace ravik::server
