/*
 * Assembles the data server from the options and runs it until stopped. The constructor fixes the
 * year source and the upload gate. open() prepares the database, seeding an empty one, builds the
 * store pool, the script runner and the verification queue, and binds the listening socket.
 * serve() hands that socket to the HTTP front end, starts verification and waits in waitForStop.
 * stop() may come from any thread: it only sets a flag under stateLock, and the waiting thread
 * then shuts the front end and verification down. Between wakeups the waiting thread cuts overdue
 * request heads and keeps house.
 */
#include "http/DataServer.h"

#include "http/FrontEnd.h"
#include "http/Listener.h"
#include "scripts/ScriptRunner.h"
#include "store/AreaStore.h"
#include "store/OpenDatabase.h"
#include "store/SeedData.h"
#include "store/StorePool.h"
#include "store/UtcTime.h"
#include "uploads/UploadGate.h"
#include "verify/VerificationQueue.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <mutex>

namespace ravik::server {

namespace {

// The calendar year in local time, the default source of the current year.
int systemYear()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

} // namespace

struct DataServer::Impl
{
    DataServerOptions options;
    std::unique_ptr<UploadGate> gate;
    std::unique_ptr<StorePool> pool;
    std::unique_ptr<ScriptRunner> scripts;
    std::unique_ptr<VerificationQueue> verification;
    std::unique_ptr<HttpFrontEnd> frontEnd;
    int listenFd = -1;
    int port = -1;

    std::mutex stateLock;
    std::condition_variable stateChanged;
    bool stopRequested = false;

    void note(LogLevel level, const std::string& text) const
    {
        if (options.log)
            options.log(level, text);
    }

    /// Opens the database, creating its tables and loading the seed data when it is new.
    bool openStore(std::string& error)
    {
        try {
            AreaStore store(options.databasePath, true);
            // Seed data is loaded only into an empty store. An empty store with no seed folder
            // makes open() fail instead of serving nothing.
            if (store.empty()) {
                if (options.seedDirectory.empty()) {
                    error = "Databasen " + options.databasePath + " är tom och ingen mapp med startdata är angiven.";
                    return false;
                }
                if (!SeedDatabase(store, options.seedDirectory, error))
                    return false;
                note(LogLevel::Info, "Databasen " + options.databasePath + " skapades med startdata från " + options.seedDirectory
                     + ".");
            }
        } catch (const DatabaseError& e) {
            error = e.what();
            return false;
        }
        return true;
    }

    /// Takes up the uploads left pending (by a server that stopped or died, or beyond this
    /// one's queue) and removes the records older than the retention.
    void keepHouse(std::chrono::steady_clock::time_point now)
    {
        // A tenth of the pick-up age: with --pickup-after 30 the queue is asked every 3 seconds
        // for uploads waiting more than 30 seconds. The max keeps the period at least 100 ms.
        const auto pickUpEvery = std::chrono::milliseconds(std::max(1, options.pickUpSeconds) * 100);
        if (options.verifyThreads > 0 && now - lastPickUp >= pickUpEvery) {
            lastPickUp = now;
            if (const std::size_t n = verification->pickUpPending(UtcSecondsAgo(options.pickUpSeconds)))
                note(LogLevel::Info, std::to_string(n) + " väntande uppladdningar togs upp för prövning.");
        }
        // A zero lastRetention means retention has not run yet, so it runs on the first pass and
        // then about once an hour.
        if (options.auditDays > 0 && (lastRetention == std::chrono::steady_clock::time_point{}
                                      || now - lastRetention >= std::chrono::hours(1))) {
            lastRetention = now;
            try {
                AreaStore store(options.databasePath, false);
                // Widened before multiplying: 100000 days times 86400 seconds is 8640000000,
                // beyond a 32-bit int.
                const std::int64_t gone =
                    store.uploads().forgetAuditBefore(UtcSecondsAgo(std::int64_t{options.auditDays} * 86400));
                if (gone > 0)
                    note(LogLevel::Info, std::to_string(gone) + " uppladdningsposter äldre än "
                                             + std::to_string(options.auditDays) + " dagar togs bort.");
            } catch (const DatabaseError& e) {
                note(LogLevel::Error, std::string("Gamla uppladdningsposter kunde inte tas bort: ") + e.what());
            }
        }
    }

    /// Waits for stop(), closing the connections whose request head is overdue meanwhile.
    void waitForStop()
    {
        std::unique_lock<std::mutex> lock(stateLock);
        while (!stopRequested) {
            // Wakes on stop() or every 250 ms. The lock is released during the work so that stop()
            // is never held up by it.
            stateChanged.wait_for(lock, std::chrono::milliseconds(250));
            if (!stopRequested) {
                lock.unlock();
                frontEnd->cutOverdueHeads();
                keepHouse(std::chrono::steady_clock::now());
                lock.lock();
            }
        }
    }

    // Starts at construction, so the first pick-up waits one full period.
    std::chrono::steady_clock::time_point lastPickUp = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastRetention{};
};

DataServer::DataServer(DataServerOptions options) : m(std::make_unique<Impl>())
{
    m->options = std::move(options);
    // A year source supplied with the options is kept; otherwise the local calendar year is used.
    if (!m->options.currentYear)
        m->options.currentYear = systemYear;
    // PostgreSQL may have several servers on one database: they count uploads in it together.
    m->gate = std::make_unique<UploadGate>(m->options.uploadsPerMinute, IsPostgresLocation(m->options.databasePath));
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
    if (!m->openStore(error))
        return false;
    m->pool = std::make_unique<StorePool>(m->options.databasePath);
    // SQLite takes one writer at a time anyway: uploads queue on a lock rather than on the
    // database's busy wait. PostgreSQL writes them side by side.
    m->scripts = std::make_unique<ScriptRunner>(*m->pool, m->gate.get(), m->options.currentYear,
                                                !IsPostgresLocation(m->options.databasePath), m->options.log);
    // Created whatever the thread count, because serve() stops it unconditionally. It is handed to
    // the script runner only when verifyThreads is above 0.
    m->verification = std::make_unique<VerificationQueue>(m->options.databasePath, m->options.currentYear,
                                                          m->scripts->writeLock(), m->options.log);
    if (m->options.verifyThreads > 0)
        m->scripts->setVerification(m->verification.get());

    const std::string& host = m->options.listenAddress;
    m->listenFd = ListenOn(host, m->options.port, m->port);
    if (m->listenFd < 0) {
        // port() reports -1 after a failed bind.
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
        // A stop() that came before serve() makes it return at once, reported as success, without
        // starting the front end.
        if (m->stopRequested)
            return true;
    }
    m->frontEnd = std::make_unique<HttpFrontEnd>(m->options, *m->scripts);
    if (!m->frontEnd->start(m->listenFd, m->port)) {
        m->note(LogLevel::Error, "HTTP-servern kunde inte startas.");
        return false;
    }
    m->listenFd = -1; // closed by the library when it stops
    if (m->options.verifyThreads > 0)
        m->verification->start(m->options.verifyThreads);
    m->waitForStop();
    // The front end stops taking requests before verification stops.
    m->frontEnd->stop();
    m->verification->stop();
    return true;
}

void DataServer::stop()
{
    std::lock_guard<std::mutex> lock(m->stateLock);
    m->stopRequested = true;
    m->stateChanged.notify_all();
}

} // namespace ravik::server
