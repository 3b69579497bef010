#pragma once

#include <string>

namespace ravik::server {

/// The time now in UTC as the tables keep it: 2026-01-31T12:00:00Z.
std::string UtcNow();

} // namespace ravik::server
