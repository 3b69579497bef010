#include "http/RequestHead.h"

#include <algorithm>
#include <cstddef>
#include <cctype>
#include <cstring>

namespace ravik::server {

namespace {

struct HeadSize
{
    std::size_t fields = 0;
    std::size_t bytes = 0;
    int contentLengths = 0;
    int hosts = 0;
    bool malformed = false; ///< a NUL byte, or white space in a field's name (before its colon)
    const char* lastValueEnd = nullptr; ///< where the previous field's value ends
    bool crlf = false;                  ///< the line before the latest field ended in CR LF
};

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// The library (0.9.75, Debian 12) ends each line of the head with NUL bytes in place of its line
// end (one for LF, two for CR LF) and hands a field's value over up to its first NUL: a NUL inside
// a value cuts the value short without a trace in what it reports. The rest of the value still
// lies in the read buffer, between the end of the reported value and the next field's name, where
// only white space and the NULs of the line end belong. Fields are reported in the order they
// came, each in the buffer after the one before; a field somewhere else (none known to arise) is
// left unchecked. Returns whether the gap hides text, and sets `crlf` to how its line ended.
bool hiddenBetween(const char* valueEnd, const char* nextKey, bool& crlf)
{
    if (!valueEnd || nextKey <= valueEnd || nextKey - valueEnd > 4096)
        return false;
    int nuls = 0;
    for (const char* p = valueEnd; p < nextKey; ++p) {
        if (*p == '\0')
            ++nuls;
        else if (!blank(*p) && *p != '\r' && *p != '\n')
            return true;
    }
    crlf = nuls >= 2;
    return false;
}

// After the last field come its line end and the empty line that ends the head: four NULs when
// the line before ended in CR LF, two for LF. Fewer mean a NUL inside the value. (What follows
// them is a next request or whatever the buffer held before, so it tells nothing.)
bool hiddenAfterLast(const char* valueEnd, bool crlf)
{
    if (!valueEnd)
        return false;
    const char* p = valueEnd;
    for (int i = 0; i < 256 && blank(*p); ++i)
        ++p;
    const int need = crlf ? 4 : 2;
    for (int i = 0; i < need; ++i)
        if (p[i] != '\0')
            return true;
    return false;
}

bool named(const char* key, std::size_t size, std::string_view name)
{
    if (size != name.size())
        return false;
    for (std::size_t i = 0; i < size; ++i)
        if (std::tolower(static_cast<unsigned char>(key[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

MHD_Result countField(void* cls, MHD_ValueKind, const char* key, std::size_t keySize, const char* value,
                      std::size_t valueSize)
{
    auto* size = static_cast<HeadSize*>(cls);
    // The request line's end lies just before the first field.
    if (size->fields == 0)
        size->crlf = key[-2] == '\0' && key[-1] == '\0';
    ++size->fields;
    size->bytes += keySize + valueSize + 4;
    size->contentLengths += named(key, keySize, MHD_HTTP_HEADER_CONTENT_LENGTH);
    size->hosts += named(key, keySize, MHD_HTTP_HEADER_HOST);
    const std::string_view name(key, keySize);
    if (name.find_first_of(std::string_view(" \t\0", 3)) != std::string_view::npos
        || std::strlen(key) != keySize || (value && std::strlen(value) != valueSize)
        || hiddenBetween(size->lastValueEnd, key, size->crlf))
        size->malformed = true;
    size->lastValueEnd = value ? value + valueSize : nullptr;
    return MHD_YES;
}

// Whether `value` (white space around it trimmed) is a number the library reads: 0 when it is,
// else the status it calls for.
int lengthStatus(std::string_view value)
{
    while (!value.empty() && blank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && (blank(value.back()) || value.back() == '\r'))
        value.remove_suffix(1);
    if (value.empty())
        return 400;
    for (char c : value)
        if (c < '0' || c > '9')
            return 400;
    // Beyond 2^64 - 1 (at most 20 significant digits).
    const std::size_t zeros = std::min(value.find_first_not_of('0'), value.size());
    const std::string_view significant = value.substr(zeros);
    return significant.size() > 20 || (significant.size() == 20 && significant > "18446744073709551615") ? 413 : 0;
}

} // namespace

int DefuseContentLength(char* fields, std::size_t limit)
{
    // First find the end of the head: nothing is changed in a head that has not fully arrived.
    std::size_t end = 0;
    for (std::size_t at = 0;; ++at) {
        if (at >= limit || fields[at] == '\0')
            return 0;
        if (fields[at] != '\n')
            continue;
        const std::size_t next = at + 1;
        if (next < limit
            && (fields[next] == '\n' || (fields[next] == '\r' && next + 1 < limit && fields[next + 1] == '\n'))) {
            end = next;
            break;
        }
    }
    int status = 0;
    constexpr std::string_view Name = "content-length";
    for (std::size_t line = 0; line < end;) {
        std::size_t stop = line;
        while (stop < end && fields[stop] != '\n')
            ++stop;
        const std::string_view text(fields + line, stop - line);
        const std::size_t colon = text.find(':');
        if (colon == Name.size() && named(text.data(), colon, Name)) {
            if (const int s = lengthStatus(text.substr(colon + 1))) {
                fields[line] = 'X'; // no longer a Content-Length to the library
                status = status == 400 ? 400 : s;
            }
        }
        line = stop + 1;
    }
    return status;
}

std::optional<HeadRefusal> RefuseHead(MHD_Connection* connection, std::string_view method, std::string_view version,
                                     std::string_view target, const DataServerOptions& options,
                                     int badContentLength)
{
    HeadSize head;
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, countField, &head);
    head.malformed = head.malformed || hiddenAfterLast(head.lastValueEnd, head.crlf);
    if (target.size() > static_cast<std::size_t>(options.maxHeadBytes))
        return HeadRefusal{414, "Förfrågans adress är för lång.\n"};
    if (head.fields > static_cast<std::size_t>(options.maxHeaderFields)
        || head.bytes + target.size() > static_cast<std::size_t>(options.maxHeadBytes))
        return HeadRefusal{431, "Förfrågans huvud är för stort.\n"};
    // One reading of a head, whatever sits in front of the server: a proxy that took the other
    // Content-Length or Host, or read a name with a space in it otherwise, would see another
    // request than this server.
    if (head.malformed || target.find('\0') != std::string_view::npos)
        return HeadRefusal{400, "Förfrågans huvud är felaktigt (NUL-tecken, blanksteg före kolon eller ett fält på två rader).\n"};
    if (badContentLength == 400)
        return HeadRefusal{400, "Förfrågans Content-Length är inget tal.\n"};
    if (badContentLength == 413)
        return HeadRefusal{413, "Förfrågans Content-Length är för stor.\n"};
    if (head.contentLengths > 1)
        return HeadRefusal{400, "Förfrågan har mer än en Content-Length.\n"};
    if (head.hosts > 1 || (head.hosts == 0 && version == MHD_HTTP_VERSION_1_1))
        return HeadRefusal{400, "Förfrågan ska ha precis en Host.\n"};
    if (method != "GET" && method != "HEAD")
        return HeadRefusal{405, "Endast GET och HEAD besvaras.\n", "GET, HEAD"};
    // The scripts take no body: one announced is refused rather than read.
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if ((length && std::string_view(length) != "0")
        || MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING))
        return HeadRefusal{413, "Förfrågan får inte ha någon kropp.\n"};
    return std::nullopt;
}

} // namespace ravik::server
