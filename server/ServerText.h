#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ravik::server {

/// Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view s);
/// Number of code points of well-formed UTF-8.
std::size_t Utf8Length(std::string_view s);
/// Whether `s` holds a C0 control character or DEL.
bool HasControlCharacter(std::string_view s);

/// A whole number as the program sends it: an optional minus and one to nine digits.
std::optional<std::int64_t> ParseWireInteger(std::string_view s);
/// A real as the program sends it: an optional minus, one to nine digits, and optionally a
/// decimal comma with one to six decimals. A decimal point is refused: the program always
/// writes a comma, so a point shows a client that formats with the wrong separator.
std::optional<double> ParseWireReal(std::string_view s);

/// Decodes %XX escapes (two hex digits, nothing else: no %u forms) and, in a query, '+' as a
/// space. Returns nothing for a malformed escape.
std::optional<std::string> PercentDecode(std::string_view s, bool plusIsSpace);
/// Splits a raw query string at '&' into name and value (split at the first '='), each decoded
/// by PercentDecode; empty pieces are skipped, and a name that repeats stays repeated. Returns
/// nothing when an escape is malformed.
std::optional<std::vector<std::pair<std::string, std::string>>> DecodeQuery(std::string_view query);

} // namespace ravik::server
