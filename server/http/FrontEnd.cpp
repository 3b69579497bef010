#include "http/FrontEnd.h"

#include "http/ClientAddress.h"
#include "http/PercentDecoding.h"
#include "http/RequestHead.h"
#include "http/Response.h"
#include "pages/Overview.h"
#include "verify/VerificationQueue.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace ravik::server {

/// One request from its complete head to its answer. An upload is written by an upload thread
/// while its connection is suspended; its answer waits here until the connection resumes.
struct HttpFrontEnd::Request
{
    std::chrono::steady_clock::time_point headed = std::chrono::steady_clock::now();
    bool ready = false;
    ScriptReply reply;
    int status = 0; ///< of the answer queued (0: none yet)
    std::string method;
    std::string client;
};

namespace {

// The page thread yields to every other thread of the server (and of the machine) when the
// processor is busy. A thread that may not lower itself serves on at its priority.
bool LowerThisThreadsPriority()
{
    return setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19) == 0;
}

// How long the answer to an upload waits for its verdict (see queueUpload).
constexpr std::chrono::seconds VerdictWait{20};
// How much of a request's target the access log keeps.
constexpr std::size_t LoggedTarget = 300;

Connection* connectionOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<Connection*>(info->socket_context) : nullptr;
}

} // namespace

HttpFrontEnd::HttpFrontEnd(const DataServerOptions& options, ScriptRunner& scripts)
    : m_options(options), m_scripts(scripts),
      m_uploads([this](const QueryParams& params, const std::string& clientAddress) {
          return m_scripts.run("hr2sql.php", params, clientAddress);
      }),
      m_pages([this](const QueryParams& params, const std::string&) {
          static thread_local const bool lowered = LowerThisThreadsPriority();
          (void)lowered;
          return renderPage(params.empty() ? std::string() : params.front().second);
      })
{
}

bool HttpFrontEnd::start(int listenFd, int port)
{
    m_port = port;
    const DataServerOptions& o = m_options;
    // The memory of a connection holds its request head, the library's records of at most
    // MaxQueryParameters query arguments (see onRequestLine) and the head of its answer; a head
    // that does not fit is answered 431 (414 for the request line) and the connection closed.
    const std::size_t memory = static_cast<std::size_t>(o.maxHeadBytes) + 4096 + MaxQueryParameters * 64;
    m_daemon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | (o.listenAddress.find(':') != std::string::npos ? MHD_USE_IPv6 : 0),
        0, nullptr, nullptr, &HttpFrontEnd::onRequest, this,
        MHD_OPTION_LISTEN_SOCKET, listenFd,
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(std::max(1, o.threads)),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(std::max(1, o.maxConnections)),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(std::max(0, o.maxConnectionsPerAddress)),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory,
        MHD_OPTION_CONNECTION_MEMORY_INCREMENT, static_cast<std::size_t>(1024),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(std::max(1, o.headTimeoutSeconds)),
        MHD_OPTION_NOTIFY_CONNECTION, &HttpFrontEnd::onConnection, this,
        MHD_OPTION_NOTIFY_COMPLETED, &HttpFrontEnd::onCompleted, this,
        MHD_OPTION_URI_LOG_CALLBACK, &HttpFrontEnd::onRequestLine, this,
        MHD_OPTION_END);
    if (!m_daemon)
        return false;
    m_uploads.start(o.uploadThreads);
    m_pages.start(1);
    return true;
}

void HttpFrontEnd::cutOverdueHeads()
{
    m_connections.cutOverdueHeads(std::chrono::seconds(m_options.headTimeoutSeconds));
    if (VerificationQueue* verification = m_scripts.verification())
        verification->expireWaiters();
}

void HttpFrontEnd::stop()
{
    m_uploads.stop();
    m_pages.stop();
    // Uploads waiting for their verdict are answered now: they are stored, and stay pending.
    if (VerificationQueue* verification = m_scripts.verification())
        verification->releaseWaiters();
    MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
}

void HttpFrontEnd::onConnection(void* cls, MHD_Connection* connection, void** socketContext,
                                MHD_ConnectionNotificationCode code)
{
    auto* self = static_cast<HttpFrontEnd*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        *socketContext = self->m_connections.opened(info ? info->connect_fd : -1);
    } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
        auto* c = static_cast<Connection*>(*socketContext);
        if (!c)
            return;
        self->m_connections.closed(c);
        *socketContext = nullptr;
    }
}

// Called with the raw request target as soon as the request line has arrived, before the library
// splits its query. The front end reads the query from its own copy of the target (Connection).
//
// The library (0.9.75, Debian 12) keeps each query argument it splits off in the connection's
// bounded memory; a query of a few hundred arguments exhausts it, and then it cannot queue even
// its own error answer: the request stays unanswered until the head timeout. It has no option
// that limits the arguments or the request line short of that memory, and no hook between this
// one and the split. A memory large enough for the worst case (a 16 KB line of "&a", 8 000
// arguments) would cost some 400 KB per connection, which the library zeroes whenever a kept-
// alive connection is reused. So for a query the front end refuses anyway (more than
// MaxQueryParameters arguments: 400) its '&'s in the library's copy become '_', and the library
// finds one argument only. The library hands over that copy as const, but it lies in the
// connection's own read buffer, which the library itself writes into (it ends each argument with
// a NUL) in the very next step. Any other request is left as it came.
void* HttpFrontEnd::onRequestLine(void* cls, const char* uri, MHD_Connection* connection)
{
    Connection* c = connectionOf(connection);
    if (!c || !uri)
        return nullptr;
    c->target = uri;
    c->badContentLength = 0;
    // The library ends the target with a NUL in place of the space before the version, and hands
    // it over up to its first NUL. Anything else between the two (a NUL inside the target) stays
    // on the target as a NUL, which RefuseHead answers with 400.
    const char* version = uri + c->target.size() + 1;
    if (std::strncmp(version, "HTTP/", 5) != 0) {
        c->target.push_back('\0');
    } else {
        // The header fields follow the version and its line end (NULs by now).
        char* fields = const_cast<char*>(version) + 5;
        while (*fields && *fields != '\r' && *fields != '\n')
            ++fields;
        while (fields < version + 16 && *fields == '\0')
            ++fields;
        // The whole head must fit in the options' bound, so no more than its rest after the
        // target is read: the scan stays within the connection's memory.
        const auto* self = static_cast<const HttpFrontEnd*>(cls);
        const std::size_t bound = static_cast<std::size_t>(self->m_options.maxHeadBytes);
        c->badContentLength = DefuseContentLength(fields, bound - std::min(bound, c->target.size()));
    }
    const std::size_t question = c->target.find('?');
    if (question != std::string::npos
        && static_cast<std::size_t>(std::count(c->target.begin() + static_cast<std::ptrdiff_t>(question),
                                               c->target.end(), '&'))
               >= MaxQueryParameters) {
        char* query = const_cast<char*>(uri) + question;
        for (char* p = query; *p; ++p)
            if (*p == '&')
                *p = '_';
    }
    return nullptr;
}

void HttpFrontEnd::onCompleted(void* cls, MHD_Connection* connection, void** requestContext,
                               MHD_RequestTerminationCode)
{
    auto* self = static_cast<HttpFrontEnd*>(cls);
    if (const auto* request = static_cast<Request*>(*requestContext)) {
        const auto took = std::chrono::steady_clock::now() - request->headed;
        self->m_metrics.answered(took, request->status);
        if (self->m_options.accessLog) {
            const Connection* c = connectionOf(connection);
            std::string target = c ? c->target.substr(0, LoggedTarget) : std::string();
            for (char& ch : target)
                if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
                    ch = '?';
            char ms[32];
            std::snprintf(ms, sizeof ms, "%.1f", std::chrono::duration<double, std::milli>(took).count());
            self->m_options.accessLog((request->client.empty() ? "-" : request->client) + " " + request->method + " "
                                      + target + " " + std::to_string(request->status) + " " + ms + " ms");
        }
    }
    delete static_cast<Request*>(*requestContext);
    *requestContext = nullptr;
    if (Connection* c = connectionOf(connection))
        self->m_connections.answered(*c);
}

// Called first when the head is complete, then for each piece of a body, then once more
// with nothing: the answer goes out on that last call, since one queued earlier would make
// the library close the connection instead of keeping it alive. A request that is refused
// for its head alone is answered at once, and its connection closed. An upload suspends
// its connection; the call after it resumes queues the answer.
MHD_Result HttpFrontEnd::onRequest(void* cls, MHD_Connection* connection, const char*, const char* method,
                                   const char* version, const char*, size_t* uploadSize, void** requestContext)
{
    auto* self = static_cast<HttpFrontEnd*>(cls);
    Connection* c = connectionOf(connection);
    const std::string_view verb = method ? method : "";
    if (!*requestContext) {
        auto* request = new Request;
        *requestContext = request;
        request->method = std::string(verb.substr(0, 16));
        if (c)
            self->m_connections.answering(*c);
        const std::optional<HeadRefusal> refused = RefuseHead(connection, verb, version ? version : "",
                                                              c ? c->target : std::string(), self->m_options,
                                                              c ? c->badContentLength : 0);
        if (!refused)
            return MHD_YES;
        self->m_metrics.refused("request_head");
        return self->respond(connection, *request, refused->status, refused->body, true, refused->allow);
    }
    if (*uploadSize != 0) {
        *uploadSize = 0;
        return MHD_YES;
    }
    Request& request = *static_cast<Request*>(*requestContext);
    if (request.ready && request.reply.contentType) {
        request.status = request.reply.status;
        return RespondPage(connection, request.reply.status, request.reply.body, request.reply.contentType,
                           request.reply.attachment);
    }
    if (request.ready)
        return self->respond(connection, request, request.reply.status, request.reply.body);
    return self->answer(connection, verb, c ? c->target : std::string(), request);
}

MHD_Result HttpFrontEnd::respond(MHD_Connection* connection, Request& request, int status, const std::string& body,
                                 bool close, const char* allow, const char* contentType)
{
    request.status = status;
    return Respond(connection, status, body, close, allow, contentType);
}

MHD_Result HttpFrontEnd::answer(MHD_Connection* connection, std::string_view method, std::string_view target,
                                Request& request)
{
    const bool head_only = method == "HEAD";
    const std::optional<std::string> client = ClientAddress(connection, m_options.trustForwardedFor);
    if (!client) {
        m_metrics.refused("address");
        return respond(connection, request, 400, "X-Forwarded-For slutar inte med en klientadress.\n");
    }
    request.client = *client;

    const std::size_t question = target.find('?');
    const std::string_view rawPath = target.substr(0, question);
    const std::string_view rawQuery = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    constexpr std::string_view Folder = "/produktion/";
    // An encoded slash or dot in the path could name another file behind a proxy that decodes it.
    if (HasEncodedSlashOrDot(rawPath))
        return respond(connection, request, 400, "Sökvägen får inte ha kodade snedstreck eller punkter.\n");
    const std::optional<std::string> path = PercentDecode(rawPath, false);
    if (!path)
        return respond(connection, request, 400, "Förfrågan innehåller en ogiltig %-kodning.\n");
    if (const std::optional<MHD_Result> done = answerOperations(connection, request, *path))
        return *done;
    constexpr std::string_view Pages = "/oversikt/";
    if (path->rfind(Pages, 0) == 0)
        return answerPage(connection, request, std::string_view(*path).substr(Pages.size()));
    if (*path == Pages.substr(0, Pages.size() - 1)) {
        request.status = 301;
        return RespondPage(connection, 301, "", pages::HtmlType, {}, Pages.data());
    }
    if (path->rfind(Folder, 0) != 0 || path->find('/', Folder.size()) != std::string::npos)
        return respond(connection, request, 404, "Sidan finns inte.\n");
    const std::string script = path->substr(Folder.size());
    if (head_only && script == "hr2sql.php")
        return respond(connection, request, 405, "En uppladdning görs med GET.\n", false, "GET");
    std::optional<QueryParams> params = DecodeQuery(rawQuery);
    if (!params)
        return respond(connection, request, 400, "Förfrågan innehåller en ogiltig %-kodning.\n");
    if (params->size() > MaxQueryParameters)
        return respond(connection, request, 400, "Förfrågan har för många parametrar.\n");
    if (script == "hr2sql.php")
        return queueUpload(connection, request, std::move(*params));
    const ScriptReply reply = m_scripts.run(script, *params, request.client);
    if (reply.refusal)
        m_metrics.refused(reply.refusal);
    return respond(connection, request, reply.status, reply.body);
}

// For the operator and the monitoring: /healthz answers 200 when the database answers and takes
// a write (503 with the part that failed otherwise), /metrics the figures in the Prometheus text
// format.
std::optional<MHD_Result> HttpFrontEnd::answerOperations(MHD_Connection* connection, Request& request,
                                                         std::string_view path)
{
    if (path == "/healthz") {
        const std::string failure = m_scripts.unhealthy(m_options.listenAddress + ":" + std::to_string(m_port));
        return failure.empty() ? respond(connection, request, 200, "ok\n")
                               : respond(connection, request, 503, failure + "\n");
    }
    if (path == "/metrics")
        return respond(connection, request, 200, m_metrics.text(m_scripts.verification(), m_scripts.databaseErrors()),
                       false, nullptr, ServerMetrics::ContentType);
    return std::nullopt;
}

// The pages read what the verifier stored and render it; nothing is replayed on a request. The
// connection waits suspended while the page thread renders.
MHD_Result HttpFrontEnd::answerPage(MHD_Connection* connection, Request& request, std::string_view page)
{
    UploadJob job{{{"", std::string(page)}}, request.client, [this, connection, &request](const ScriptReply& reply) {
                      if (reply.refusal)
                          m_metrics.refused(reply.refusal);
                      request.reply = reply;
                      request.ready = true;
                      MHD_resume_connection(connection);
                  }};
    if (!m_pages.submit(std::move(job), [connection] { MHD_suspend_connection(connection); }))
        return respond(connection, request, 503, "Dataservern stängs; försök igen.\n", true);
    return MHD_YES;
}

ScriptReply HttpFrontEnd::renderPage(const std::string& page)
{
    std::optional<pages::PageReply> rendered;
    const ScriptReply failure = m_scripts.withStore([&](AreaStore& store, int currentYear) {
        rendered = pages::AnswerOverview(page, store, currentYear);
        return ScriptReply{};
    });
    if (!rendered)
        return failure;
    ScriptReply reply{rendered->status, std::move(rendered->body)};
    reply.contentType = rendered->contentType;
    reply.attachment = std::move(rendered->attachment);
    if (rendered->status == 404)
        reply.refusal = "not_found";
    return reply;
}

// The answer to an upload this server replays waits (the connection still suspended) for its
// verdict, at most VerdictWait: a program that reads after its upload was answered then finds it
// served when it was verified. An upload whose replay takes longer is answered as it stands
// (stored, pending) and served once verified; the limit stays well below the program's 30 s.
MHD_Result HttpFrontEnd::queueUpload(MHD_Connection* connection, Request& request, QueryParams params)
{
    VerificationQueue* verification = m_scripts.verification();
    UploadJob job{std::move(params), request.client,
                  [this, connection, &request, verification](const ScriptReply& reply) {
                      if (reply.refusal)
                          m_metrics.refused(reply.refusal);
                      request.reply = reply;
                      request.ready = true;
                      if (reply.awaitsVerdictOf && verification)
                          verification->whenSettled(reply.awaitsVerdictOf, VerdictWait,
                                                    [connection] { MHD_resume_connection(connection); });
                      else
                          MHD_resume_connection(connection);
                  }};
    if (!m_uploads.submit(std::move(job), [connection] { MHD_suspend_connection(connection); }))
        return respond(connection, request, 503, "Dataservern stängs; försök igen.\n", true);
    return MHD_YES;
}

} // namespace ravik::server
