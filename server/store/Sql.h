#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ravik::server {

/// A failed database call, with the database's own message.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const std::string& what, int code = 0, std::string state = {}, bool connectionLost = false)
        : std::runtime_error(what), m_code(code), m_state(std::move(state)), m_connectionLost(connectionLost)
    {
    }
    int code() const { return m_code; }
    /// The five-character SQLSTATE of a PostgreSQL error (empty for SQLite).
    const std::string& state() const { return m_state; }
    /// The connection to the database server is gone (it restarted, or the network failed): a
    /// new connection may well succeed.
    bool connectionLost() const { return m_connectionLost; }

private:
    int m_code;
    std::string m_state;
    bool m_connectionLost;
};

/// One prepared statement. Values are only ever bound, never pasted into SQL text. Placeholders
/// are written ?1, ?2, ... in the SQL text whatever the back end.
class SqlStatement
{
public:
    virtual ~SqlStatement() = default;

    /// Clears bindings and rewinds, so the statement can run again.
    virtual SqlStatement& reset() = 0;
    SqlStatement& bind(int index, std::int64_t value) { return bindInteger(index, value); }
    SqlStatement& bind(int index, int value) { return bindInteger(index, value); }
    SqlStatement& bind(int index, double value) { return bindReal(index, value); }
    SqlStatement& bind(int index, std::string_view value) { return bindText(index, value); }
    SqlStatement& bind(int index, const std::string& value) { return bindText(index, value); }
    SqlStatement& bind(int index, const std::optional<std::int64_t>& value)
    {
        return value ? bindInteger(index, *value) : bindNull(index);
    }
    SqlStatement& bind(int index, const std::optional<double>& value)
    {
        return value ? bindReal(index, *value) : bindNull(index);
    }
    virtual SqlStatement& bindNull(int index) = 0;

    /// Advances to the next row; false when there is none.
    virtual bool step() = 0;
    /// Runs a statement that returns no rows.
    void run()
    {
        while (step()) {
        }
    }

    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string text(int column) const = 0;
    std::optional<std::int64_t> optionalInteger(int column) const
    {
        return isNull(column) ? std::nullopt : std::optional<std::int64_t>(integer(column));
    }
    std::optional<double> optionalReal(int column) const
    {
        return isNull(column) ? std::nullopt : std::optional<double>(real(column));
    }

protected:
    virtual SqlStatement& bindInteger(int index, std::int64_t value) = 0;
    virtual SqlStatement& bindReal(int index, double value) = 0;
    virtual SqlStatement& bindText(int index, std::string_view value) = 0;
};

enum class SqlDialect { Sqlite, Postgres };

/// One connection to the database, used by one thread at a time.
class SqlDatabase
{
public:
    virtual ~SqlDatabase() = default;
    virtual SqlDialect dialect() const = 0;
    /// Runs one or more statements without values.
    virtual void exec(std::string_view sql) = 0;
    virtual std::unique_ptr<SqlStatement> prepare(std::string_view sql) = 0;
    /// Starts a transaction that writes (taking the write lock at once where the back end has one).
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

/// A write transaction that rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(SqlDatabase& db) : m_db(db) { m_db.begin(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.rollback();
            } catch (...) {
                // The connection reports the failure on its next use.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit()
    {
        m_db.commit();
        m_done = true;
    }

private:
    SqlDatabase& m_db;
    bool m_done = false;
};

} // namespace ravik::server
