#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

} // namespace ravik::server
