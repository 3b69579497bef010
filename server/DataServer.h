#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ravik::server {

struct DataServerOptions
{
    std::string listenAddress = "127.0.0.1";
    int port = 8087;                ///< 0 chooses a free port
    /// An SQLite file, or a PostgreSQL server as postgresql://USER@HOST:PORT/DB.
    std::string databasePath = "ravik-dataserver.sqlite";
    /// Folder with areas.csv and statistics.csv, loaded into a new, empty database.
    std::string seedDirectory;
    /// Threads serving connections, each waiting on many at once (epoll); a thread is busy only
    /// while it answers a request, never while a client is slow.
    int threads = 8;
    /// Threads writing uploads (each waits for its transaction to be committed to disk).
    int uploadThreads = 4;
    /// Connections open at once, and from one client address (0: no limit of its own); more
    /// are refused at once.
    int maxConnections = 10000;
    int maxConnectionsPerAddress = 0;
    /// Seconds a client has for each whole request head (the request line and its header
    /// fields), counted from the connection or from the end of its previous answer: an idle
    /// kept-alive connection is closed after this time too.
    int headTimeoutSeconds = 10;
    /// Largest request head in bytes (431 beyond, 414 for a longer request line) and most header
    /// fields (431 beyond).
    int maxHeadBytes = 16 * 1024;
    int maxHeaderFields = 100;
    /// Uploads a minute per client address and per installation (429 beyond); 0 for no limit.
    int uploadsPerMinute = 30;
    /// The client address of the limits is the last one of X-Forwarded-For (for a server behind
    /// a load balancer or proxy that sets it).
    bool trustForwardedFor = false;
    /// The calendar year; the statistics served end with the year before. Default: the system clock.
    std::function<int()> currentYear;
    /// Where start-up notes and internal failures are written (nothing when empty).
    std::function<void(const std::string&)> log;
};

/// The data server: answers the program's four scripts under /produktion/ over HTTP from an
/// SQLite or PostgreSQL database, which it creates and fills with the seed data on first start.
/// A few threads each wait on many connections at once; a thread borrows a database connection
/// only while it answers a request. Uploads are written by threads of their own while their
/// connections wait suspended, each in its own committed transaction before it is acknowledged
/// (on SQLite one at a time), so reading never waits for the disk.
class DataServer
{
public:
    explicit DataServer(DataServerOptions options);
    ~DataServer();
    DataServer(const DataServer&) = delete;
    DataServer& operator=(const DataServer&) = delete;

    /// Opens the database (creating and seeding it when new) and binds the listening socket.
    /// Returns false with a Swedish message in `error`.
    bool open(std::string& error);
    /// The bound port (after open).
    int port() const;
    /// http://ADDRESS:PORT/produktion/
    std::string baseUrl() const;
    /// Serves until stop() is called. Returns false when serving could not start.
    bool serve();
    /// Stops serving; safe from any thread, also before serve() has begun.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace ravik::server
