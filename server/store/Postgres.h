#pragma once

#include "store/Sql.h"

#include <vector>

struct pg_conn;
struct pg_result;

namespace ravik::server {

/// A statement prepared on the PostgreSQL server; values travel as text, apart from the SQL.
class PostgresStatement final : public SqlStatement
{
public:
    PostgresStatement(pg_conn* conn, std::string name, std::string_view sql);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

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
    SqlStatement& set(int index, std::string value);
    const char* value(int column) const;

    pg_conn* m_conn;
    std::string m_name;
    std::vector<std::string> m_values;
    std::vector<bool> m_bound;
    pg_result* m_result = nullptr;
    int m_row = -1;
};

/// One connection to a PostgreSQL database given by a URI such as
/// postgresql://ravik@127.0.0.1:5432/ravik. Durability is the server's: a committed
/// transaction is on its disk when COMMIT returns (with the default synchronous_commit).
class PostgresDatabase final : public SqlDatabase
{
public:
    explicit PostgresDatabase(const std::string& uri);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    SqlDialect dialect() const override { return SqlDialect::Postgres; }
    void exec(std::string_view sql) override;
    std::unique_ptr<SqlStatement> prepare(std::string_view sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;

private:
    pg_conn* m_conn = nullptr;
    int m_statements = 0;
};

/// The SQL text with ?N placeholders written as PostgreSQL's $N.
std::string PostgresPlaceholders(std::string_view sql);

} // namespace ravik::server
