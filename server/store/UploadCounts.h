#pragma once

#include "store/Sql.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ravik::server {

/// Uploads counted in the database per client (an address or an installation) and minute, so
/// that every server of one database holds a client to one limit. One upsert per count; the
/// counts of minutes past are removed once a minute. One object per database connection.
class UploadCounts
{
public:
    explicit UploadCounts(SqlDatabase& db);
    ~UploadCounts();
    /// Counts one upload of `client` in minute `minute` (minutes since the epoch) and returns
    /// the uploads counted for it in that minute, this one included.
    std::int64_t count(const std::string& client, std::int64_t minute);

private:
    SqlDatabase& m_db;
    std::unique_ptr<SqlStatement> m_upsert;
    std::unique_ptr<SqlStatement> m_forget;
    std::int64_t m_forgotten = 0; ///< the minute before which this connection last removed counts
};

} // namespace ravik::server
