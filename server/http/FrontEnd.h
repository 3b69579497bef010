#pragma once

#include "http/Connections.h"
#include "http/DataServerOptions.h"
#include "http/Metrics.h"
#include "scripts/ScriptRunner.h"
#include "uploads/UploadQueue.h"

#include <microhttpd.h>

#include <optional>
#include <string_view>

namespace ravik::server {

/// The HTTP side of the data server on libmicrohttpd: a few threads each wait on many
/// connections at once (epoll), hold every request to the options' limits and answer it with
/// the scripts. An upload is handed to the upload queue while its connection waits suspended.
class HttpFrontEnd
{
public:
    HttpFrontEnd(const DataServerOptions& options, ScriptRunner& scripts);
    HttpFrontEnd(const HttpFrontEnd&) = delete;
    HttpFrontEnd& operator=(const HttpFrontEnd&) = delete;

    /// Starts serving on the listening socket `listenFd`, which the library closes when it
    /// stops, and starts the upload writers. False when the library could not start.
    bool start(int listenFd, int port);
    /// Closes the connections whose request head is overdue (called every fraction of a second).
    void cutOverdueHeads();
    /// Resumes every suspended connection (its upload written, or refused when it had not
    /// begun), then stops serving.
    void stop();

private:
    struct Request;

    static void onConnection(void* cls, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode code);
    static void* onRequestLine(void* cls, const char* uri, MHD_Connection* connection);
    static void onCompleted(void* cls, MHD_Connection* connection, void** requestContext,
                            MHD_RequestTerminationCode);
    static MHD_Result onRequest(void* cls, MHD_Connection* connection, const char*, const char* method, const char*,
                                const char*, size_t* uploadSize, void** requestContext);

    MHD_Result answer(MHD_Connection* connection, std::string_view method, std::string_view target, Request& request);
    MHD_Result queueUpload(MHD_Connection* connection, Request& request, QueryParams params);
    /// /healthz and /metrics; nothing for any other path.
    std::optional<MHD_Result> answerOperations(MHD_Connection* connection, Request& request, std::string_view path);
    /// The overview pages under /oversikt/ (`page` is the rest of the path).
    MHD_Result answerPage(MHD_Connection* connection, Request& request, std::string_view page);
    /// Renders a page on a borrowed database connection (on the page thread).
    ScriptReply renderPage(const std::string& page);
    /// Queues the answer of `request`, noting its status for /metrics and the access log.
    MHD_Result respond(MHD_Connection* connection, Request& request, int status, const std::string& body,
                       bool close = false, const char* allow = nullptr, const char* contentType = nullptr);

    const DataServerOptions& m_options;
    ScriptRunner& m_scripts;
    ConnectionTable m_connections;
    UploadQueue m_uploads;
    /// The overview pages, rendered by a thread of their own at the lowest priority: reading
    /// pages, however many, takes no CPU time the scripts want.
    UploadQueue m_pages;
    ServerMetrics m_metrics;
    MHD_Daemon* m_daemon = nullptr;
    int m_port = 0;
};

} // namespace ravik::server
