/*
 * Builds the CSV text in one growing string. start() clears it, reserves room and writes the
 * header; each following line() call appends ten semicolon-separated fields ended by CR LF.
 */
#include "hunt/BiodataLog.h"

#include <charconv>

namespace ravik {

namespace {
// The longest line: ten fields of at most 20 characters and their separators.
constexpr std::size_t LineCapacity = 64;
} // namespace

void BiodataLog::start(std::size_t expectedLines)
{
    m_text.clear();
    // The extra 2 is the header's CR LF; every expected line gets LineCapacity bytes.
    m_text.reserve(Header.size() + 2 + expectedLines * LineCapacity);
    m_text += Header;
    m_text += "\r\n";
}

void BiodataLog::field(std::int64_t value)
{
    char buffer[24];
    // to_chars writes without a locale and without a terminator; 24 bytes hold any int64, whose
    // longest form has 20 characters including the sign.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_text.append(buffer, result.ptr);
}

void BiodataLog::line(std::int64_t chanceNo, std::int64_t seasonChances, std::int64_t day, std::int64_t week,
                      std::int64_t total, char mark, std::int64_t cumulative, std::string_view animal,
                      std::int64_t age, std::int64_t extra)
{
    field(chanceNo);
    m_text += ';';
    field(seasonChances);
    m_text += ';';
    field(day);
    m_text += ';';
    field(week);
    m_text += ';';
    field(total);
    m_text += ';';
    // The mark is appended as one character, not formatted as a number.
    m_text += mark;
    m_text += ';';
    field(cumulative);
    m_text += ';';
    m_text += animal;
    m_text += ';';
    field(age);
    m_text += ';';
    field(extra);
    m_text += "\r\n";
}

} // namespace ravik
