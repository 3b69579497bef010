#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ravik::server {

/// A whole number as the program sends it: an optional minus and one to nine digits.
std::optional<std::int64_t> ParseWireInteger(std::string_view s);
/// A real as the program sends it: an optional minus, one to nine digits, and optionally a
/// decimal comma with one to six decimals. A decimal point is refused: the program always
/// writes a comma, so a point shows a client that formats with the wrong separator.
std::optional<double> ParseWireReal(std::string_view s);

} // namespace ravik::server
