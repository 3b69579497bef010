#pragma once

#include "http/DataServerOptions.h"

#include <memory>
#include <string>

namespace ravik::server {

/// The data server: answers the program's five scripts under /produktion/ over HTTP from an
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
