/*
 * Parses numbers in the program's strict form: an optional minus, then digits counted by digitsAt;
 * for reals, a decimal comma is rewritten as a point so std::from_chars can read it.
 */
#include "scripts/WireNumbers.h"

#include <charconv>
#include <string>

namespace ravik::server {

namespace {

std::size_t digitsAt(std::string_view s, std::size_t from)
{
    std::size_t i = from;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    return i - from;
}

} // namespace

std::optional<std::int64_t> ParseWireInteger(std::string_view s)
{
    const std::size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
    const std::size_t digits = digitsAt(s, sign);
    // At most nine digits keep the value below one billion, so from_chars cannot overflow and its
    // result needs no check. The whole string must be the sign plus the digits, so "12a" and "+5"
    // are refused.
    if (digits == 0 || digits > 9 || sign + digits != s.size())
        return std::nullopt;
    std::int64_t v = 0;
    std::from_chars(s.data() + sign, s.data() + s.size(), v);
    return sign ? -v : v;
}

std::optional<double> ParseWireReal(std::string_view s)
{
    const std::size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
    const std::size_t whole = digitsAt(s, sign);
    if (whole == 0 || whole > 9)
        return std::nullopt;
    std::size_t end = sign + whole;
    // from_chars accepts only a point, whatever the locale, so "-3,25" is handed to it as "-3.25".
    std::string text(s.substr(0, end));
    if (end < s.size()) {
        if (s[end] != ',')
            return std::nullopt;
        const std::size_t decimals = digitsAt(s, end + 1);
        if (decimals == 0 || decimals > 6 || end + 1 + decimals != s.size())
            return std::nullopt;
        text += '.';
        text += s.substr(end + 1);
    }
    double v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

} // namespace ravik::server
