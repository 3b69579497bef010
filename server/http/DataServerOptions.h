#pragma once

#include "text/ServerLog.h"

#include <functional>
#include <string>

namespace ravik::server {

/// How the data server listens, where its data is, and the limits it holds its clients to.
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
    /// Threads replaying uploads to verify them (each with a session of the engine of its own);
    /// 0: none in this process (uploads stay pending until a server with verifiers on the same
    /// database takes them up at its start).
    int verifyThreads = 2;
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
    /// Uploads a minute per installation, and UploadGate::AddressShare times as many per client
    /// address and per network (429 beyond); 0 for no limit.
    int uploadsPerMinute = 30;
    /// Days an upload's record is kept once it is settled and its calibration is no longer kept
    /// (0: for ever).
    int auditDays = 0;
    /// Seconds an upload may stay pending before any server of the database takes it up (those
    /// of a server that stopped or died); checked every tenth of that.
    int pickUpSeconds = 30;
    /// The client address of the limits is the last one of X-Forwarded-For (for a server behind
    /// a load balancer or proxy that sets it).
    bool trustForwardedFor = false;
    /// The calendar year; the statistics served end with the year before. Default: the system clock.
    std::function<int()> currentYear;
    /// Where start-up notes and internal failures are written (nothing when empty).
    ServerLog log;
    /// Where one line per answered request is written (nothing when empty).
    std::function<void(const std::string&)> accessLog;
};

} // namespace ravik::server
