/*
 * Builds and queues libmicrohttpd answers. Respond sends plain text with optional Allow and
 * Connection: close headers. RespondPage serves the overview pages with content-policy, nosniff,
 * referrer and no-cache headers, plus an optional download name or redirect. Both copy the body
 * into the library and release their own reference once the answer is queued.
 */
#include "http/Response.h"

#include "pages/Overview.h"

namespace ravik::server {

namespace {

const char* const TextType = "text/plain; charset=utf-8";

} // namespace

MHD_Result Respond(MHD_Connection* connection, int status, const std::string& body, bool close, const char* allow,
                   const char* contentType)
{
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, contentType ? contentType : TextType);
    if (allow)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, allow);
    if (close)
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(status), response);
    // Drops only this function's reference: a queued response stays alive in the library until it
    // is sent, and one that failed to queue is freed here.
    MHD_destroy_response(response);
    return queued;
}

MHD_Result RespondPage(MHD_Connection* connection, int status, const std::string& body, const char* contentType,
                       const std::string& attachment, const char* location)
{
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, contentType);
    MHD_add_response_header(response, "Content-Security-Policy", pages::ContentPolicy);
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(response, "Referrer-Policy", "same-origin");
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-cache");
    if (!attachment.empty())
        MHD_add_response_header(response, "Content-Disposition", ("attachment; filename=\"" + attachment + "\"").c_str());
    if (location)
        MHD_add_response_header(response, MHD_HTTP_HEADER_LOCATION, location);
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(status), response);
    MHD_destroy_response(response);
    return queued;
}

} // namespace ravik::server
