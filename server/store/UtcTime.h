#pragma once

#include <cstdint>
#include <string>

namespace ravik::server {

/// The time now in UTC as the tables keep it: 2026-01-31T12:00:00Z.
std::string UtcNow();
/// The time `seconds` ago, written as UtcNow writes it (texts of this form sort as times do).
std::string UtcSecondsAgo(std::int64_t seconds);

} // namespace ravik::server
