/*
 * Strict text handling for the wire: checking and counting UTF-8, detecting control characters,
 * parsing whole numbers and decimal-comma reals exactly as the program writes them, and
 * percent-decoding a query string into name and value pairs. Every parser refuses anything it does
 * not fully understand and returns an empty optional, leaving the caller to choose the answer.
 */
#include "ServerText.h"

#include <charconv>
#include <string>

namespace ravik::server {

bool IsValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        // The lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF are refused outright: the first two could
        // only start overlong forms, and the others would go beyond U+10FFFF.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            // A multi-byte sequence cut off by the end of the string is refused.
            if (i + k >= s.size())
                return false;
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong three- and four-byte forms, values above U+10FFFF and surrogates are refused.
        // For example, ED A0 80 decodes to 0xD800, a surrogate, and is refused.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::size_t Utf8Length(std::string_view s)
{
    std::size_t n = 0;
    // Only bytes that are not continuation bytes are counted, so the result is a count of code
    // points only when the input is valid UTF-8.
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

bool HasControlCharacter(std::string_view s)
{
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return true;
    }
    return false;
}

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
    // A leading '+' is not accepted. With at most nine digits the value stays below 10^9, which is
    // why the result of from_chars is not checked.
    const std::size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
    const std::size_t digits = digitsAt(s, sign);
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
    // A leading decimal comma is refused, as in ",5", because at least one whole digit is
    // required.
    if (whole == 0 || whole > 9)
        return std::nullopt;
    std::size_t end = sign + whole;
    std::string text(s.substr(0, end));
    if (end < s.size()) {
        // Any character other than a decimal comma after the whole digits is refused, including a
        // decimal point.
        if (s[end] != ',')
            return std::nullopt;
        const std::size_t decimals = digitsAt(s, end + 1);
        // "12," and a seventh decimal are refused. The comma becomes a point for from_chars, so
        // "-12,5" is parsed as "-12.5" and gives -12.5.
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

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> PercentDecode(std::string_view s, bool plusIsSpace)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            // Both hex digits must lie inside the string, so a "%4" or "%" at the end is
            // malformed. A decoded byte may be any value, and its validity as text is checked
            // later by Query.
            const int high = i + 2 < s.size() ? hexValue(s[i + 1]) : -1;
            const int low = i + 2 < s.size() ? hexValue(s[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += plusIsSpace && s[i] == '+' ? ' ' : s[i];
        }
    }
    return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> DecodeQuery(std::string_view query)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t from = 0;
    // Using <= processes the piece after the last '&' as well. For example, "a=1&&b" gives
    // ("a","1") and ("b",""), skipping the empty piece, and an empty query gives an empty list.
    while (from <= query.size()) {
        std::size_t end = query.find('&', from);
        if (end == std::string_view::npos)
            end = query.size();
        const std::string_view piece = query.substr(from, end - from);
        if (!piece.empty()) {
            const std::size_t eq = piece.find('=');
            std::optional<std::string> name = PercentDecode(piece.substr(0, eq), true);
            std::optional<std::string> value =
                PercentDecode(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1), true);
            if (!name || !value)
                return std::nullopt;
            out.emplace_back(std::move(*name), std::move(*value));
        }
        from = end + 1;
    }
    return out;
}

} // namespace ravik::server
