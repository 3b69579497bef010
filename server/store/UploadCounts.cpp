/*
 * Counts a client's uploads per minute with an upsert that returns the running total. Older
 * minutes' rows are deleted at most once per minute for each object.
 */
#include "store/UploadCounts.h"

namespace ravik::server {

UploadCounts::UploadCounts(SqlDatabase& db) : m_db(db) {}

UploadCounts::~UploadCounts() = default;

std::int64_t UploadCounts::count(const std::string& client, std::int64_t minute)
{
    // Prepared on first use: a connection that never counts (SQLite, the admin commands) never
    // needs them.
    if (!m_upsert) {
        m_upsert = m_db.prepare("INSERT INTO upload_counts (client, minute, uploads) VALUES (?1, ?2, 1) "
                                "ON CONFLICT (client, minute) DO UPDATE SET uploads = upload_counts.uploads + 1 "
                                "RETURNING uploads");
        m_forget = m_db.prepare("DELETE FROM upload_counts WHERE minute < ?1");
    }
    // Rows before the previous minute are deleted. For minute 1000, rows below 999 go and
    // m_forgotten becomes 999, so later calls in minute 1000 skip the delete.
    if (minute - 1 > m_forgotten) {
        m_forget->reset().bind(1, minute - 1).run();
        m_forgotten = minute - 1;
    }
    SqlStatement& s = m_upsert->reset().bind(1, client).bind(2, minute);
    // A step that returns no row is taken as a first upload, a count of 1.
    const std::int64_t uploads = s.step() ? s.integer(0) : 1;
    s.run();
    return uploads;
}

} // namespace ravik::server
