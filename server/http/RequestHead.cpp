#include "http/RequestHead.h"

#include "http/Response.h"

#include <cstddef>
#include <cstring>

namespace ravik::server {

namespace {

struct HeadSize
{
    std::size_t fields = 0;
    std::size_t bytes = 0;
};

MHD_Result countField(void* cls, MHD_ValueKind, const char* key, const char* value)
{
    auto* size = static_cast<HeadSize*>(cls);
    ++size->fields;
    size->bytes += std::strlen(key) + (value ? std::strlen(value) : 0) + 4;
    return MHD_YES;
}

} // namespace

MHD_Result RefuseHead(MHD_Connection* connection, std::string_view method, std::string_view target,
                      const DataServerOptions& options)
{
    HeadSize head;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, countField, &head);
    if (target.size() > static_cast<std::size_t>(options.maxHeadBytes))
        return Respond(connection, 414, "Förfrågans adress är för lång.\n", true);
    if (head.fields > static_cast<std::size_t>(options.maxHeaderFields)
        || head.bytes + target.size() > static_cast<std::size_t>(options.maxHeadBytes))
        return Respond(connection, 431, "Förfrågans huvud är för stort.\n", true);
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
