#include "http/RequestHead.h"

#include "http/Response.h"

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
};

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
    ++size->fields;
    size->bytes += keySize + valueSize + 4;
    size->contentLengths += named(key, keySize, MHD_HTTP_HEADER_CONTENT_LENGTH);
    size->hosts += named(key, keySize, MHD_HTTP_HEADER_HOST);
    const std::string_view name(key, keySize);
    if (name.find_first_of(std::string_view(" \t\0", 3)) != std::string_view::npos
        || std::strlen(key) != keySize || (value && std::strlen(value) != valueSize))
        size->malformed = true;
    return MHD_YES;
}

} // namespace

MHD_Result RefuseHead(MHD_Connection* connection, std::string_view method, std::string_view version,
                      std::string_view target, const DataServerOptions& options)
{
    HeadSize head;
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, countField, &head);
    if (target.size() > static_cast<std::size_t>(options.maxHeadBytes))
        return Respond(connection, 414, "Förfrågans adress är för lång.\n", true);
    if (head.fields > static_cast<std::size_t>(options.maxHeaderFields)
        || head.bytes + target.size() > static_cast<std::size_t>(options.maxHeadBytes))
        return Respond(connection, 431, "Förfrågans huvud är för stort.\n", true);
    // One reading of a head, whatever sits in front of the server: a proxy that took the other
    // Content-Length or Host, or read a name with a space in it otherwise, would see another
    // request than this server.
    if (head.malformed)
        return Respond(connection, 400, "Förfrågans huvud är felaktigt (NUL-tecken eller blanksteg före kolon).\n", true);
    if (head.contentLengths > 1)
        return Respond(connection, 400, "Förfrågan har mer än en Content-Length.\n", true);
    if (head.hosts > 1 || (head.hosts == 0 && version == MHD_HTTP_VERSION_1_1))
        return Respond(connection, 400, "Förfrågan ska ha precis en Host.\n", true);
    if (method != "GET" && method != "HEAD")
        return Respond(connection, 405, "Endast GET och HEAD besvaras.\n", true, "GET, HEAD");
    // The scripts take no body: one announced is refused rather than read.
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if ((length && std::string_view(length) != "0")
        || MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING))
        return Respond(connection, 413, "Förfrågan får inte ha någon kropp.\n", true);
    return MHD_YES;
}

} // namespace ravik::server
