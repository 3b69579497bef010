#pragma once

#include <string>

namespace ravik::server {

/// Copies every table of the database `from` into the database `to` (either may be an SQLite
/// file or a PostgreSQL URI), keeping every row and its number, in one transaction: all or
/// nothing. The target is created when it is a new SQLite file and must hold no rows. Returns
/// false with a Swedish message in `message`; on success `message` tells what was copied.
bool CopyDatabase(const std::string& from, const std::string& to, std::string& message);

} // namespace ravik::server
