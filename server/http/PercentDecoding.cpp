/*
 * Percent-decodes URL paths and query strings in a single left-to-right pass and fails the whole
 * input on any malformed escape. DecodeQuery splits a query into ordered name-value pairs and
 * decodes each half with PercentDecode.
 */
#include "http/PercentDecoding.h"

namespace ravik::server {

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

bool HasEncodedSlashOrDot(std::string_view path)
{
    // Stops two characters before the end, so a trailing "%2" is not matched.
    for (std::size_t i = 0; i + 2 < path.size(); ++i)
        if (path[i] == '%' && path[i + 1] == '2'
            && (path[i + 2] == 'f' || path[i + 2] == 'F' || path[i + 2] == 'e' || path[i + 2] == 'E'))
            return true;
    return false;
}

std::optional<std::string> PercentDecode(std::string_view s, bool plusIsSpace)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            // A '%' followed by fewer than two characters fails like a non-hex digit does: "%4" at
            // the end returns nothing.
            const int high = i + 2 < s.size() ? hexValue(s[i + 1]) : -1;
            const int low = i + 2 < s.size() ? hexValue(s[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            // Any byte can result, including NUL from "%00". %2B stays '+' because plus handling
            // applies only to literal characters.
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
    // The <= also visits the empty piece after a trailing '&', which is then skipped; e.g.
    // "a=1&&b" gives (a, 1) and (b, empty value).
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
