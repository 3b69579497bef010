#include "DataServer.h"

#include "AreaStore.h"
#include "CsvImport.h"
#include "Scripts.h"

#include <httplib.h>

#include <sys/socket.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace ravik::server {

namespace {

int systemYear()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

/// Database connections for the worker threads: a connection is borrowed for one request and
/// given back, so each is used by one thread at a time and none is opened per request.
class StorePool
{
public:
    explicit StorePool(std::string path) : m_path(std::move(path)) {}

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
        return Lease(*this, std::make_unique<AreaStore>(m_path, false));
    }

private:
    void giveBack(std::unique_ptr<AreaStore> s)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(std::move(s));
    }

    std::string m_path;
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

/// The HTTP server with a listening backlog fit for many clients that each connect anew for every
/// request: the library listens with a backlog of 5, and when that queue is full new connections
/// are dropped and retried a second later.
class HttpServer : public httplib::Server
{
public:
    void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

} // namespace

struct DataServer::Impl
{
    DataServerOptions options;
    HttpServer http;
    std::unique_ptr<StorePool> pool;
    std::mutex writeLock;
    int port = -1;
    std::mutex stateLock;
    bool stopRequested = false;
    bool serving = false;

    void note(const std::string& text) const
    {
        if (options.log)
            options.log(text);
    }
};

DataServer::DataServer(DataServerOptions options) : m(std::make_unique<Impl>())
{
    m->options = std::move(options);
    if (!m->options.currentYear)
        m->options.currentYear = systemYear;
    // A client that goes away mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
}

DataServer::~DataServer()
{
    stop();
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
    } catch (const SqliteError& e) {
        error = e.what();
        return false;
    }
    m->pool = std::make_unique<StorePool>(m->options.databasePath);

    const int threads = std::max(1, m->options.threads);
    m->http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    m->http.set_keep_alive_max_count(1000);
    m->http.set_keep_alive_timeout(5);
    m->http.set_read_timeout(10);
    m->http.set_write_timeout(10);
    m->http.set_payload_max_length(64 * 1024);
    // Answers go out at once instead of waiting for the client's delayed acknowledgement.
    m->http.set_tcp_nodelay(true);

    m->http.Get(R"(/produktion/([^/]*))", [this](const httplib::Request& req, httplib::Response& res) {
        const QueryParams params(req.params.begin(), req.params.end());
        ScriptReply reply;
        try {
            StorePool::Lease lease = m->pool->borrow();
            try {
                reply = AnswerScript(req.matches[1].str(), params, ScriptContext{*lease, m->options.currentYear(),
                                                                                  &m->writeLock});
            } catch (...) {
                lease.discard();
                throw;
            }
        } catch (const std::exception& e) {
            m->note(std::string("Internt fel: ") + e.what());
            reply = {500, "Internt fel i dataservern.\n"};
        }
        res.status = reply.status;
        res.set_content(reply.body, "text/plain; charset=utf-8");
    });
    m->http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            res.set_content(res.status == 404 ? "Sidan finns inte.\n" : "Förfrågan kunde inte besvaras.\n",
                            "text/plain; charset=utf-8");
        }
    });

    const std::string& host = m->options.listenAddress;
    if (m->options.port == 0) {
        m->port = m->http.bind_to_any_port(host);
    } else if (m->http.bind_to_port(host, m->options.port)) {
        m->port = m->options.port;
    }
    if (m->port > 0)
        m->http.widenBacklog();
    if (m->port <= 0) {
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
    if (m->port <= 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m->stateLock);
        if (m->stopRequested)
            return true;
        m->serving = true;
    }
    const bool ok = m->http.listen_after_bind();
    std::lock_guard<std::mutex> lock(m->stateLock);
    m->serving = false;
    return ok;
}

void DataServer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m->stateLock);
        m->stopRequested = true;
        if (!m->serving)
            return;
    }
    // serve() has begun: the listener may still be starting, and a stop before it runs would be
    // lost, so wait until it runs (or serve() has ended by itself).
    for (;;) {
        if (m->http.is_running())
            break;
        {
            std::lock_guard<std::mutex> lock(m->stateLock);
            if (!m->serving)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m->http.stop();
}

} // namespace ravik::server
