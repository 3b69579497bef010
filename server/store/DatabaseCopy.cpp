/*
 * Copies every stored table from one database into another inside one transaction on the target.
 * CopyDatabase opens both through AreaStore, refuses a target whose tables already hold any row,
 * then copies the tables in StoredTables order with copyTable. copyTable builds a matching SELECT
 * and INSERT from the table's column list and binds each value by its declared column type. On
 * PostgreSQL the id sequences are then moved past the copied ids. A DatabaseError is caught before
 * commit, so nothing is committed, and it becomes the Swedish message.
 */
#include "store/DatabaseCopy.h"

#include "store/AreaStore.h"
#include "store/Schema.h"

namespace ravik::server {

namespace {

std::int64_t rowCount(SqlDatabase& db, const std::string& table)
{
    const std::unique_ptr<SqlStatement> s = db.prepare("SELECT count(*) FROM " + table);
    return s->step() ? s->integer(0) : 0;
}

// Builds both column lists from the schema. For columns a and b, names is "a, b" and values is
// "?1, ?2". It then reads every source row, writes it with the same values, and returns how many
// rows it wrote.
std::int64_t copyTable(SqlDatabase& from, SqlDatabase& to, const StoredTable& table)
{
    std::string names, values;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        names += (i ? ", " : "") + table.columns[i].name;
        values += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    const std::unique_ptr<SqlStatement> read = from.prepare("SELECT " + names + " FROM " + table.name);
    const std::unique_ptr<SqlStatement> write =
        to.prepare("INSERT INTO " + table.name + " (" + names + ") VALUES (" + values + ")");
    std::int64_t rows = 0;
    while (read->step()) {
        // Every column is bound again after reset, so no value of the previous row carries into
        // the next insert.
        write->reset();
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const int column = static_cast<int>(i);
            const int index = column + 1;
            // A null stays null whatever the column type. Otherwise the declared type picks
            // integer, real or text, so each value keeps its type across the two dialects.
            if (read->isNull(column))
                write->bindNull(index);
            else if (table.columns[i].type == ColumnType::Integer)
                write->bind(index, read->integer(column));
            else if (table.columns[i].type == ColumnType::Real)
                write->bind(index, read->real(column));
            else
                write->bind(index, read->text(column));
        }
        write->run();
        ++rows;
    }
    return rows;
}

} // namespace

bool CopyDatabase(const std::string& from, const std::string& to, std::string& message)
{
    try {
        AreaStore source(from, false);
        AreaStore target(to, true);
        SqlDatabase& in = source.database();
        SqlDatabase& out = target.database();
        for (const StoredTable& table : StoredTables()) {
            // Every table is checked before anything is written, so a single row in any table
            // refuses the whole copy.
            if (rowCount(out, table.name) != 0) {
                message = "Måldatabasen " + to + " är inte tom (tabellen " + table.name + " har rader); inget kopierades.";
                return false;
            }
        }
        // The inserts and the sequence updates share this one transaction, and commit is reached
        // only after every table has copied.
        Transaction t(out);
        message = "Kopierade";
        for (const StoredTable& table : StoredTables())
            message += " " + std::to_string(copyTable(in, out, table)) + " rader ur " + table.name + ",";
        if (out.dialect() == SqlDialect::Postgres) {
            // Rows keep their numbers; new rows are numbered after them.
            for (const char* table : {"installations", "calibrations", "audit"}) {
                // With false, the next nextval returns the given value. Copied ids up to 40 give
                // 41 as the next id, and an empty table gives 1.
                out.exec(std::string("SELECT setval(pg_get_serial_sequence('") + table + "', 'id'), "
                         + "(SELECT coalesce(max(id), 0) + 1 FROM " + table + "), false)");
            }
        }
        t.commit();
        // Turns the comma after the last table's count into a full stop.
        message.back() = '.';
        message += " Från " + from + " till " + to + ".";
        return true;
    } catch (const DatabaseError& e) {
        // A DatabaseError from opening, counting or copying ends here, before commit.
        message = std::string(e.what()) + "\nInget kopierades.";
        return false;
    }
}

} // namespace ravik::server
