/*
 * Implements the SQL interface over libpq. PostgresDatabase owns one connection and names its
 * prepared statements s1, s2 and so on. PostgresStatement prepares its SQL on the server with ?N
 * placeholders turned into $N, and keeps the bound values as text. The first step after a reset
 * runs the statement and keeps the whole result, and later steps walk its rows. Every failure
 * becomes a DatabaseError carrying the SQLSTATE, marked lost when the connection looks gone.
 */
#include "store/Postgres.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace ravik::server {

namespace {

// Trims trailing newlines and spaces from the message, frees the result and throws. The SQLSTATE
// travels with the error so callers can tell failures apart.
[[noreturn]] void fail(pg_conn* conn, pg_result* result, const std::string& context)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    if (result)
        PQclear(result);
    // A broken connection, a connection failure (class 08) or the server shutting down (57P0x).
    const std::string code = state ? state : "";
    const bool lost = PQstatus(conn) == CONNECTION_BAD || code.rfind("08", 0) == 0 || code.rfind("57P0", 0) == 0;
    throw DatabaseError(context + ": " + message, 0, code, lost);
}

/// Runs a result-checked command; throws on anything but success.
void check(pg_conn* conn, pg_result* result, const std::string& context)
{
    // Both a command without rows and a query with rows count as success.
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(conn, result, context);
    PQclear(result);
}

} // namespace

// Only a ? followed by a digit changes, so "a = ?1 AND b = ?" becomes "a = $1 AND b = ?".
std::string PostgresPlaceholders(std::string_view sql)
{
    std::string out;
    out.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const bool placeholder = sql[i] == '?' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9';
        out += placeholder ? '$' : sql[i];
    }
    return out;
}

PostgresStatement::PostgresStatement(pg_conn* conn, std::string name, std::string_view sql)
    : m_conn(conn), m_name(std::move(name))
{
    // The highest ?N is the number of values.
    int count = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != '?')
            continue;
        // "?1 … ?3" sizes the value list to 3 even when ?2 is absent, and a ? without digits is
        // skipped.
        int n = 0;
        const auto [end, ec] = std::from_chars(sql.data() + i + 1, sql.data() + sql.size(), n);
        if (ec == std::errc() && end != sql.data() + i + 1)
            count = std::max(count, n);
    }
    m_values.resize(static_cast<std::size_t>(count));
    m_bound.resize(static_cast<std::size_t>(count));
    const std::string text = PostgresPlaceholders(sql);
    // No parameter types are given, so the server infers them from the SQL.
    check(m_conn, PQprepare(m_conn, m_name.c_str(), text.c_str(), 0, nullptr), "SQL kunde inte förberedas");
}

PostgresStatement::~PostgresStatement()
{
    if (m_result)
        PQclear(m_result);
    // The prepared statement goes with its connection.
}

// Freeing the result makes the next step run the statement again. Marking every value unbound
// means that any value not rebound goes as null.
SqlStatement& PostgresStatement::reset()
{
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
    std::fill(m_bound.begin(), m_bound.end(), false);
    return *this;
}

// Index 1 is slot 0, and an index outside 1 to the placeholder count throws.
SqlStatement& PostgresStatement::set(int index, std::string value)
{
    if (index < 1 || static_cast<std::size_t>(index) > m_values.size())
        throw DatabaseError("bindning: värde " + std::to_string(index) + " finns inte i frågan");
    m_values[static_cast<std::size_t>(index - 1)] = std::move(value);
    m_bound[static_cast<std::size_t>(index - 1)] = true;
    return *this;
}

SqlStatement& PostgresStatement::bindInteger(int index, std::int64_t value)
{
    return set(index, std::to_string(value));
}

SqlStatement& PostgresStatement::bindReal(int index, double value)
{
    // The shortest text that reads back as the same double.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return set(index, std::string(buffer, ec == std::errc() ? end : buffer));
}

SqlStatement& PostgresStatement::bindText(int index, std::string_view value)
{
    return set(index, std::string(value));
}

// set checks the index first; the slot is then marked unbound, which step sends as a null.
SqlStatement& PostgresStatement::bindNull(int index)
{
    set(index, {});
    m_bound[static_cast<std::size_t>(index - 1)] = false;
    return *this;
}

// A command that returns no rows runs once and then reports false.
bool PostgresStatement::step()
{
    if (!m_result) {
        std::vector<const char*> values(m_values.size());
        for (std::size_t i = 0; i < m_values.size(); ++i)
            values[i] = m_bound[i] ? m_values[i].c_str() : nullptr;
        // Null lengths and formats send every value as text, and result format 0 asks for text
        // back.
        pg_result* r = PQexecPrepared(m_conn, m_name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                      nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(m_conn, r, "SQL-fel");
        m_result = r;
        m_row = -1;
    }
    if (m_row + 1 >= PQntuples(m_result))
        return false;
    ++m_row;
    return true;
}

const char* PostgresStatement::value(int column) const
{
    return PQgetvalue(m_result, m_row, column);
}

bool PostgresStatement::isNull(int column) const
{
    return PQgetisnull(m_result, m_row, column) != 0;
}

// Reads the leading whole number, so "2.7" gives 2. Only text where no whole number parses, such
// as ".5", goes through the double path.
std::int64_t PostgresStatement::integer(int column) const
{
    const char* v = value(column);
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(v, v + std::strlen(v), n);
    if (ec != std::errc()) {
        // A real column read as a whole number, as SQLite does it.
        double d = 0;
        std::from_chars(v, v + std::strlen(v), d);
        return static_cast<std::int64_t>(d);
    }
    return n;
}

// Text that does not parse leaves 0. from_chars reads a point as the decimal sign whatever the
// locale.
double PostgresStatement::real(int column) const
{
    const char* v = value(column);
    double d = 0;
    std::from_chars(v, v + std::strlen(v), d);
    return d;
}

std::string PostgresStatement::text(int column) const
{
    return std::string(value(column), static_cast<std::size_t>(PQgetlength(m_result, m_row, column)));
}

// A failed connection is closed before the throw. On success, the client encoding is set to UTF-8
// and notices below warning are silenced.
PostgresDatabase::PostgresDatabase(const std::string& uri)
{
    m_conn = PQconnectdb(uri.c_str());
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        std::string message = m_conn ? PQerrorMessage(m_conn) : "inget minne";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        PQfinish(m_conn);
        m_conn = nullptr;
        throw DatabaseError("Databasen " + uri + " kunde inte öppnas: " + message);
    }
    PQsetClientEncoding(m_conn, "UTF8");
    exec("SET client_min_messages = warning");
}

PostgresDatabase::~PostgresDatabase()
{
    PQfinish(m_conn);
}

void PostgresDatabase::exec(std::string_view sql)
{
    check(m_conn, PQexec(m_conn, std::string(sql).c_str()), "SQL-fel");
}

// Each statement gets a name that is unique on this connection, since one session cannot hold two
// prepared statements with the same name.
std::unique_ptr<SqlStatement> PostgresDatabase::prepare(std::string_view sql)
{
    return std::make_unique<PostgresStatement>(m_conn, "s" + std::to_string(++m_statements), sql);
}

void PostgresDatabase::begin()
{
    exec("BEGIN");
}

void PostgresDatabase::commit()
{
    exec("COMMIT");
}

void PostgresDatabase::rollback()
{
    exec("ROLLBACK");
}

} // namespace ravik::server
