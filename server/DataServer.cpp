#include "DataServer.h"

#include "AreaStore.h"
#include "CsvImport.h"
#include "Scripts.h"
#include "ServerText.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace ravik::server {

namespace {

using Clock = std::chrono::steady_clock;

int systemYear()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

/// Database connections for the serving threads: a connection is borrowed for one request and
/// given back, so each is used by one thread at a time and none is opened per request.
class StorePool
{
public:
    explicit StorePool(std::string location) : m_location(std::move(location)) {}

    class Lease
    {
    public:
        Lease(StorePool& pool, std::unique_ptr<AreaStore> store) : m_pool(pool), m_store(std::move(store)) {}
        ~Lease()
        {
            if (m_store)
                m_pool.giveBack(std::move(m_store));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        AreaStore& operator*() { return *m_store; }
        /// After a database failure the connection is closed rather than reused.
        void discard() { m_store.reset(); }

    private:
        StorePool& m_pool;
        std::unique_ptr<AreaStore> m_store;
    };

    Lease borrow()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_idle.empty()) {
                std::unique_ptr<AreaStore> s = std::move(m_idle.back());
                m_idle.pop_back();
                return Lease(*this, std::move(s));
            }
        }
        return Lease(*this, std::make_unique<AreaStore>(m_location, false));
    }

private:
    void giveBack(std::unique_ptr<AreaStore> s)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(std::move(s));
    }

    std::string m_location;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<AreaStore>> m_idle;
};

bool seed(AreaStore& store, const std::string& directory, std::string& error)
{
    ImportData data;
    std::vector<std::string> errors;
    for (const char* name : {"areas.csv", "statistics.csv"}) {
        const std::filesystem::path path = std::filesystem::path(directory) / name;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "Startdata saknas: " + path.string() + " kunde inte öppnas.";
            return false;
        }
        if (!ReadDataFile(in, path.string(), data, errors)) {
            error = errors.front();
            return false;
        }
    }
    errors = CheckImport(data, store);
    if (!errors.empty()) {
        error = errors.front();
        return false;
    }
    store.importData(data.areas, data.years);
    return true;
}

/// A listening socket on `host`:`port` (0 for a free port) with the system's largest backlog.
int listenOn(const std::string& host, int port, int& boundPort)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, SOMAXCONN) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0)
        return -1;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                            : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return fd;
}

std::string addressText(const sockaddr* a)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (a && a->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
    else if (a && a->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
    return text;
}

/// What the server keeps of one connection: its socket, since when it has been waiting for a
/// complete request head, and the raw target of the request being read.
struct Connection
{
    int fd = -1;
    Clock::time_point headSince;
    bool answering = false; ///< the head is complete; the request is being answered
    bool cut = false;       ///< shut down for an overdue head
    std::string target;
};

const char* const TextType = "text/plain; charset=utf-8";

/// One request from its complete head to its answer. An upload is written by an upload thread
/// while its connection is suspended; its answer waits here until the connection resumes.
struct Request
{
    bool ready = false;
    ScriptReply reply;
};

/// An upload waiting for an upload thread.
struct UploadJob
{
    MHD_Connection* connection;
    Request* request;
    QueryParams params;
    std::string clientAddress;
};

} // namespace

struct DataServer::Impl
{
    DataServerOptions options;
    std::unique_ptr<StorePool> pool;
    std::unique_ptr<UploadGate> gate;
    std::mutex writeLock;
    int listenFd = -1;
    int port = -1;
    MHD_Daemon* daemon = nullptr;

    std::mutex stateLock;
    std::condition_variable stateChanged;
    bool stopRequested = false;

    std::mutex connectionsLock;
    std::unordered_set<Connection*> connections;

    // Uploads wait for a committed transaction (an fsync): they are written by threads of
    // their own so that the serving threads never wait for the disk.
    std::mutex jobsLock;
    std::condition_variable jobsReady;
    std::deque<UploadJob> jobs;
    bool jobsClosed = false;
    std::vector<std::thread> uploaders;

    void runUploads()
    {
        for (;;) {
            UploadJob job;
            {
                std::unique_lock<std::mutex> lock(jobsLock);
                jobsReady.wait(lock, [this] { return jobsClosed || !jobs.empty(); });
                if (jobs.empty())
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Uploads still waiting when the server stops are not started any more.
            const bool stopping = [this] {
                std::lock_guard<std::mutex> lock(jobsLock);
                return jobsClosed;
            }();
            job.request->reply = stopping ? ScriptReply{503, "Dataservern stängs; försök igen.\n"}
                                          : runScript("hr2sql.php", job.params, job.clientAddress);
            job.request->ready = true;
            MHD_resume_connection(job.connection);
        }
    }

    void startUploaders()
    {
        for (int i = 0; i < std::max(1, options.uploadThreads); ++i)
            uploaders.emplace_back([this] { runUploads(); });
    }

    void stopUploaders()
    {
        {
            std::lock_guard<std::mutex> lock(jobsLock);
            jobsClosed = true;
        }
        jobsReady.notify_all();
        for (std::thread& t : uploaders)
            t.join();
        uploaders.clear();
    }

    MHD_Result queueUpload(MHD_Connection* connection, Request& request, QueryParams params)
    {
        std::lock_guard<std::mutex> lock(jobsLock);
        if (jobsClosed)
            return respond(connection, 503, "Dataservern stängs; försök igen.\n", true);
        MHD_suspend_connection(connection);
        jobs.push_back(UploadJob{connection, &request, std::move(params), clientAddress(connection)});
        jobsReady.notify_one();
        return MHD_YES;
    }

    ScriptReply runScript(const std::string& script, const QueryParams& params, const std::string& address)
    {
        try {
            StorePool::Lease lease = pool->borrow();
            try {
                // SQLite takes one writer at a time anyway: uploads queue on a lock rather than
                // on the database's busy wait. PostgreSQL writes them side by side.
                std::mutex* lock = IsPostgresLocation(options.databasePath) ? nullptr : &writeLock;
                ScriptContext context{*lease, options.currentYear(), lock, gate.get(), address};
                return AnswerScript(script, params, context);
            } catch (...) {
                lease.discard();
                throw;
            }
        } catch (const std::exception& e) {
            note(std::string("Internt fel: ") + e.what());
            return {500, "Internt fel i dataservern.\n"};
        }
    }

    void note(const std::string& text) const
    {
        if (options.log)
            options.log(text);
    }

    // Closes the connections whose request head is overdue. The socket is shut down, not
    // closed: the serving thread sees the end and closes it, and a connection is removed from
    // the set (under the same lock) before its socket is closed, so no other socket is hit.
    void cutOverdueHeads()
    {
        const Clock::time_point now = Clock::now();
        const auto limit = std::chrono::seconds(options.headTimeoutSeconds);
        std::lock_guard<std::mutex> lock(connectionsLock);
        for (Connection* c : connections) {
            if (!c->answering && !c->cut && now - c->headSince > limit) {
                shutdown(c->fd, SHUT_RDWR);
                c->cut = true;
            }
        }
    }

    static void onConnection(void* cls, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode code)
    {
        Impl* self = static_cast<Impl*>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* c = new Connection;
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            c->fd = info ? info->connect_fd : -1;
            c->headSince = Clock::now();
            *socketContext = c;
            std::lock_guard<std::mutex> lock(self->connectionsLock);
            self->connections.insert(c);
        } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            auto* c = static_cast<Connection*>(*socketContext);
            if (!c)
                return;
            {
                std::lock_guard<std::mutex> lock(self->connectionsLock);
                self->connections.erase(c);
            }
            delete c;
            *socketContext = nullptr;
        }
    }

    static Connection* connectionOf(MHD_Connection* connection)
    {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<Connection*>(info->socket_context) : nullptr;
    }

    // Called with the raw request target as soon as the request line has arrived.
    static void* onRequestLine(void*, const char* uri, MHD_Connection* connection)
    {
        if (Connection* c = connectionOf(connection))
            c->target = uri ? uri : "";
        return nullptr;
    }

    static void onCompleted(void* cls, MHD_Connection* connection, void** requestContext, MHD_RequestTerminationCode)
    {
        Impl* self = static_cast<Impl*>(cls);
        delete static_cast<Request*>(*requestContext);
        *requestContext = nullptr;
        if (Connection* c = connectionOf(connection)) {
            std::lock_guard<std::mutex> lock(self->connectionsLock);
            c->answering = false;
            c->headSince = Clock::now();
        }
    }

    static MHD_Result respond(MHD_Connection* connection, int status, const std::string& body, bool close = false,
                              const char* allow = nullptr)
    {
        MHD_Response* response =
            MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
        if (!response)
            return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, TextType);
        if (allow)
            MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, allow);
        if (close)
            MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
        const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(status), response);
        MHD_destroy_response(response);
        return queued;
    }

    struct HeadSize
    {
        std::size_t fields = 0;
        std::size_t bytes = 0;
    };

    static MHD_Result countField(void* cls, MHD_ValueKind, const char* key, const char* value)
    {
        auto* size = static_cast<HeadSize*>(cls);
        ++size->fields;
        size->bytes += std::strlen(key) + (value ? std::strlen(value) : 0) + 4;
        return MHD_YES;
    }

    std::string clientAddress(MHD_Connection* connection) const
    {
        if (options.trustForwardedFor) {
            if (const char* forwarded = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Forwarded-For")) {
                std::string_view list(forwarded);
                const std::size_t comma = list.rfind(',');
                std::string_view last = comma == std::string_view::npos ? list : list.substr(comma + 1);
                while (!last.empty() && last.front() == ' ')
                    last.remove_prefix(1);
                // An address is short; anything longer is not one, and is not kept whole.
                if (!last.empty())
                    return std::string(last.substr(0, INET6_ADDRSTRLEN));
            }
        }
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        return info ? addressText(info->client_addr) : std::string();
    }

    // Called first when the head is complete, then for each piece of a body, then once more
    // with nothing: the answer goes out on that last call, since one queued earlier would make
    // the library close the connection instead of keeping it alive. A request that is refused
    // for its head alone is answered at once, and its connection closed. An upload suspends
    // its connection; the call after it resumes queues the answer.
    static MHD_Result onRequest(void* cls, MHD_Connection* connection, const char*, const char* method, const char*,
                                const char*, size_t* uploadSize, void** requestContext)
    {
        Impl* self = static_cast<Impl*>(cls);
        Connection* c = connectionOf(connection);
        const std::string_view verb = method ? method : "";
        if (!*requestContext) {
            *requestContext = new Request;
            if (c) {
                std::lock_guard<std::mutex> lock(self->connectionsLock);
                c->answering = true;
            }
            return self->refuseHead(connection, verb, c ? c->target : std::string());
        }
        if (*uploadSize != 0) {
            *uploadSize = 0;
            return MHD_YES;
        }
        Request& request = *static_cast<Request*>(*requestContext);
        if (request.ready)
            return respond(connection, request.reply.status, request.reply.body);
        return self->answer(connection, verb, c ? c->target : std::string(), request);
    }

    /// Answers a request whose head alone is enough to refuse it; MHD_YES to go on.
    MHD_Result refuseHead(MHD_Connection* connection, std::string_view method, std::string_view target)
    {
        HeadSize head;
        MHD_get_connection_values(connection, MHD_HEADER_KIND, countField, &head);
        if (target.size() > static_cast<std::size_t>(options.maxHeadBytes))
            return respond(connection, 414, "Förfrågans adress är för lång.\n", true);
        if (head.fields > static_cast<std::size_t>(options.maxHeaderFields)
            || head.bytes + target.size() > static_cast<std::size_t>(options.maxHeadBytes))
            return respond(connection, 431, "Förfrågans huvud är för stort.\n", true);
        if (method != "GET" && method != "HEAD")
            return respond(connection, 405, "Endast GET och HEAD besvaras.\n", true, "GET, HEAD");
        // The scripts take no body: one announced is refused rather than read.
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
        if ((length && std::string_view(length) != "0")
            || MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING))
            return respond(connection, 413, "Förfrågan får inte ha någon kropp.\n", true);
        return MHD_YES;
    }

    MHD_Result answer(MHD_Connection* connection, std::string_view method, std::string_view target, Request& request)
    {
        const bool head_only = method == "HEAD";

        const std::size_t question = target.find('?');
        const std::string_view rawPath = target.substr(0, question);
        const std::string_view rawQuery = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
        constexpr std::string_view Folder = "/produktion/";
        const std::optional<std::string> path = PercentDecode(rawPath, false);
        if (!path)
            return respond(connection, 400, "Förfrågan innehåller en ogiltig %-kodning.\n");
        if (path->rfind(Folder, 0) != 0 || path->find('/', Folder.size()) != std::string::npos)
            return respond(connection, 404, "Sidan finns inte.\n");
        const std::string script = path->substr(Folder.size());
        if (head_only && script == "hr2sql.php")
            return respond(connection, 405, "En uppladdning görs med GET.\n", false, "GET");
        std::optional<QueryParams> params = DecodeQuery(rawQuery);
        if (!params)
            return respond(connection, 400, "Förfrågan innehåller en ogiltig %-kodning.\n");
        if (script == "hr2sql.php")
            return queueUpload(connection, request, std::move(*params));
        const ScriptReply reply = runScript(script, *params, clientAddress(connection));
        return respond(connection, reply.status, reply.body);
    }
};

DataServer::DataServer(DataServerOptions options) : m(std::make_unique<Impl>())
{
    m->options = std::move(options);
    if (!m->options.currentYear)
        m->options.currentYear = systemYear;
    m->gate = std::make_unique<UploadGate>(m->options.uploadsPerMinute);
    // A client that goes away mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
}

DataServer::~DataServer()
{
    stop();
    if (m->listenFd >= 0)
        close(m->listenFd);
}

bool DataServer::open(std::string& error)
{
    try {
        AreaStore store(m->options.databasePath, true);
        if (store.empty()) {
            if (m->options.seedDirectory.empty()) {
                error = "Databasen " + m->options.databasePath + " är tom och ingen mapp med startdata är angiven.";
                return false;
            }
            if (!seed(store, m->options.seedDirectory, error))
                return false;
            m->note("Databasen " + m->options.databasePath + " skapades med startdata från "
                    + m->options.seedDirectory + ".");
        }
    } catch (const DatabaseError& e) {
        error = e.what();
        return false;
    }
    m->pool = std::make_unique<StorePool>(m->options.databasePath);

    const std::string& host = m->options.listenAddress;
    m->listenFd = listenOn(host, m->options.port, m->port);
    if (m->listenFd < 0) {
        m->port = -1;
        error = "Kunde inte lyssna på " + host + ":" + std::to_string(m->options.port)
                + " (upptagen port eller ogiltig adress).";
        return false;
    }
    return true;
}

int DataServer::port() const
{
    return m->port;
}

std::string DataServer::baseUrl() const
{
    const std::string& host = m->options.listenAddress;
    const bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(m->port) + "/produktion/";
}

bool DataServer::serve()
{
    if (m->listenFd < 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m->stateLock);
        if (m->stopRequested)
            return true;
    }
    const DataServerOptions& o = m->options;
    // The memory of a connection holds its request head and the head of its answer; a head
    // that does not fit is answered 431 (414 for the request line) and the connection closed.
    const std::size_t memory = static_cast<std::size_t>(o.maxHeadBytes) + 4096;
    m->daemon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | (o.listenAddress.find(':') != std::string::npos ? MHD_USE_IPv6 : 0),
        0, nullptr, nullptr, &Impl::onRequest, m.get(),
        MHD_OPTION_LISTEN_SOCKET, m->listenFd,
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(std::max(1, o.threads)),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(std::max(1, o.maxConnections)),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(std::max(0, o.maxConnectionsPerAddress)),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory,
        MHD_OPTION_CONNECTION_MEMORY_INCREMENT, static_cast<std::size_t>(1024),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(std::max(1, o.headTimeoutSeconds)),
        MHD_OPTION_NOTIFY_CONNECTION, &Impl::onConnection, m.get(),
        MHD_OPTION_NOTIFY_COMPLETED, &Impl::onCompleted, m.get(),
        MHD_OPTION_URI_LOG_CALLBACK, &Impl::onRequestLine, m.get(),
        MHD_OPTION_END);
    if (!m->daemon) {
        m->note("HTTP-servern kunde inte startas.");
        return false;
    }
    m->listenFd = -1; // closed by the daemon when it stops
    m->startUploaders();

    std::unique_lock<std::mutex> lock(m->stateLock);
    while (!m->stopRequested) {
        m->stateChanged.wait_for(lock, std::chrono::milliseconds(250));
        if (!m->stopRequested) {
            lock.unlock();
            m->cutOverdueHeads();
            lock.lock();
        }
    }
    lock.unlock();
    // Every suspended connection is resumed (its upload written, or refused when it had not
    // begun) before the daemon stops.
    m->stopUploaders();
    MHD_stop_daemon(m->daemon);
    m->daemon = nullptr;
    return true;
}

void DataServer::stop()
{
    std::lock_guard<std::mutex> lock(m->stateLock);
    m->stopRequested = true;
    m->stateChanged.notify_all();
}

} // namespace ravik::server
