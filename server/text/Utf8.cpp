/*
 * Checks the UTF-8 of incoming text byte by byte, counts its code points, and finds control
 * characters.
 */
#include "text/Utf8.h"

#include <cstdint>

namespace ravik::server {

bool IsValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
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
            // A sequence cut short by the end of the text is refused.
            if (i + k >= s.size())
                return false;
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // For example E0 80 80 gives 0, below 0x800; ED A0 80 gives surrogate 0xD800; F4 90 80 80
        // gives 0x110000.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::size_t Utf8Length(std::string_view s)
{
    std::size_t n = 0;
    // Counts every byte that is not a continuation byte, so the result is exact only for
    // well-formed input.
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

bool HasControlCharacter(std::string_view s)
{
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Tab, CR and LF count as control characters too.
        if (u < 0x20 || u == 0x7F)
            return true;
    }
    return false;
}

} // namespace ravik::server
