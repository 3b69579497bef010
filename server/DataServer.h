#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ravik::server {

struct DataServerOptions
{
    std::string listenAddress = "127.0.0.1";
    int port = 8087;                ///< 0 chooses a free port
    std::string databasePath = "ravik-dataserver.sqlite";
    /// Folder with areas.csv and statistics.csv, loaded into a new, empty database.
    std::string seedDirectory;
    int threads = 48;               ///< worker threads, one per connection being served
    /// The calendar year; the statistics served end with the year before. Default: the system clock.
    std::function<int()> currentYear;
    /// Where start-up notes and internal failures are written (nothing when empty).
    std::function<void(const std::string&)> log;
};

/// The data server: answers the program's four scripts under /produktion/ over HTTP from an
/// SQLite database, which it creates and fills with the seed data on first start. Requests are
/// served by a pool of worker threads, each borrowing its own database connection; uploads are
/// written one at a time, each in its own committed transaction before it is acknowledged.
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
