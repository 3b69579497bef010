/*
 * Parses the texts of grid cells into numbers. Integers go straight to from_chars after spaces and
 * one leading plus are stripped. Decimals first pass through plainNumber, which rewrites a comma
 * or the given separator as a point and, for display numbers only, keeps a leading minus and an
 * exponent. readPlain then accepts the result only when from_chars reads all of it. An empty
 * rewrite means the text was refused.
 */
#include "hunt/GridNumbers.h"

#include <charconv>
#include <string>

namespace ravik {

namespace {

// Only the space character is trimmed, so tabs or other whitespace make every parse fail.
std::string_view trimSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Digits with at most one decimal mark, optionally signed and with an exponent, rewritten with
// a point for from_chars; empty when the text has any other form.
std::string plainNumber(std::string_view text, char separator, bool signAndExponent)
{
    text = trimSpaces(text);
    std::string plain;
    plain.reserve(text.size());
    if (signAndExponent && !text.empty() && text.front() == '-') {
        plain.push_back('-');
        text.remove_prefix(1);
    }
    bool mark = false, digit = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            plain.push_back(c);
        } else if ((c == ',' || c == separator) && !mark) {
            mark = true;
            plain.push_back('.');
        } else {
            break;
        }
    }
    // A text with no digit, such as "," or "-", is refused here.
    if (!digit)
        return {};
    if (i < text.size()) {
        if (!signAndExponent || (text[i] != 'E' && text[i] != 'e'))
            return {};
        // Example: "1,235E+04" becomes "1.235e+04".
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain.push_back(text[i++]);
        // A mantissa with "E" or "E+" and no digits after it, such as "3E" or "3E+", is refused.
        if (i == text.size())
            return {};
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return {};
            plain.push_back(text[i]);
        }
    }
    return plain;
}

std::optional<double> readPlain(const std::string& plain)
{
    if (plain.empty())
        return std::nullopt;
    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto [ptr, ec] = std::from_chars(plain.data(), end, value);
    // A value out of double's range reports an error here and gives no number.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int32_t> parseGridInteger(std::string_view text)
{
    text = trimSpaces(text);
    // from_chars reads no leading plus, so it is removed here, while a minus is left for
    // from_chars.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // Example: " 42 " gives 42, and "2147483648" is out of the 32-bit range and gives nothing.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<double> parseGoalNumber(std::string_view text, char separator)
{
    return readPlain(plainNumber(text, separator, false));
}

std::optional<double> parseDisplayNumber(std::string_view text, char separator)
{
    return readPlain(plainNumber(text, separator, true));
}

} // namespace ravik
