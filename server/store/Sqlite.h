/*
 * Declares the SQLite back end of the SqlDatabase and SqlStatement interfaces. sqlite3 and
 * sqlite3_stmt are only declared here, so files that include this header do not need sqlite3.h.
 * Each statement keeps its connection's handle for error messages, which means the connection has
 * to outlive every statement it prepares.
 */
#pragma once

#include "store/Sql.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ravik::server {

class SqliteStatement final : public SqlStatement
{
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement() override;
    // Each object finalizes its own handle in its destructor, so a copy would finalize the same
    // handle twice.
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqlStatement& reset() override;
    SqlStatement& bindNull(int index) override;
    bool step() override;
    bool isNull(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;
    std::string text(int column) const override;

protected:
    SqlStatement& bindInteger(int index, std::int64_t value) override;
    SqlStatement& bindReal(int index, double value) override;
    SqlStatement& bindText(int index, std::string_view value) override;

private:
    // Not owned; used only to read the connection's error message when a call fails.
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

/// One connection to an SQLite file, in WAL mode with full synchronisation so that a committed
/// transaction survives a crash of the process or the machine.
class SqliteDatabase final : public SqlDatabase
{
public:
    SqliteDatabase(const std::string& path, bool create);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }
    void exec(std::string_view sql) override;
    std::unique_ptr<SqlStatement> prepare(std::string_view sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;

private:
    sqlite3* m_db = nullptr;
};

} // namespace ravik::server
