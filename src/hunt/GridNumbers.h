#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ravik {

/// Reads the text of a grid cell as a 32-bit integer: optional spaces around an optional sign
/// and decimal digits. Anything else (an empty cell, a decimal mark, an exponent, a number
/// out of range) is not an integer.
std::optional<std::int32_t> parseGridInteger(std::string_view text);

/// Reads the text of a goal cell as a decimal number: digits with at most one decimal mark,
/// which may be a comma (the mark the cells are typed with) or `separator`.
std::optional<double> parseGoalNumber(std::string_view text, char separator);

/// Reads a number as the display formats write it: an optional minus sign, digits with at
/// most one decimal mark (a comma or `separator`), and an optional exponent ("1,235E+04").
std::optional<double> parseDisplayNumber(std::string_view text, char separator);

} // namespace ravik
