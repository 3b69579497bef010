#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ravik::server {

/// The most parameters a query may have (the scripts take at most 13).
constexpr std::size_t MaxQueryParameters = 64;

/// Whether a raw path holds %2F or %2E (either case).
bool HasEncodedSlashOrDot(std::string_view path);

/// Decodes %XX escapes (two hex digits, nothing else: no %u forms) and, in a query, '+' as a
/// space. Returns nothing for a malformed escape.
std::optional<std::string> PercentDecode(std::string_view s, bool plusIsSpace);
/// Splits a raw query string at '&' into name and value (split at the first '='), each decoded
/// by PercentDecode; empty pieces are skipped, and a name that repeats stays repeated. Returns
/// nothing when an escape is malformed.
std::optional<std::vector<std::pair<std::string, std::string>>> DecodeQuery(std::string_view query);

} // namespace ravik::server
