#pragma once

#include "store/AreaStore.h"
#include "http/DataServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ravik::server::test {

/// A small data set: county 14 with its whole-county entry and two areas (area 5 has the years
/// 2012, 2013 and 2015, so 2014 is missing; area 7 has no years), and the whole country.
extern const char* const SmallAreasCsv;
extern const char* const SmallStatisticsCsv;

/// Writes the small data set as areas.csv and statistics.csv into `folder`.
void WriteSmallData(const std::string& folder);

/// The bundled seed data of the server.
std::string SeedDataDir();

/// The two places the server keeps its data.
enum class Backend { Sqlite, Postgres };
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

/// A throwaway PostgreSQL 15 cluster of this test process: initdb and pg_ctl in a temporary
/// folder, on a free loopback port, run as the user nobody when the tests run as root (initdb
/// refuses root). Started on first use, stopped and removed when the process ends. Without
/// PostgreSQL installed the test fails, unless RAVIK_ALLOW_NO_POSTGRES=1 lets it be skipped.
class PostgresCluster
{
public:
    /// The cluster, started now if need be; nullptr (with `why`) when it cannot run.
    static PostgresCluster* shared(std::string& why);
    ~PostgresCluster();
    /// A new, empty database, as the URI the server takes.
    std::string createDatabase();

private:
    PostgresCluster() = default;
    bool start(std::string& why);
    bool run(const std::vector<std::string>& command, std::string& why);

    std::string m_folder;
    int m_port = 0;
    int m_databases = 0;
    bool m_started = false;
};

/// A new, empty database of `backend`: an SQLite file in `folder`, or a new database of the
/// process's PostgreSQL cluster. Empty with `why` set when it cannot be had.
std::string NewDatabase(Backend backend, const std::string& folder, std::string& why);

/// Skips the test when PostgreSQL is missing and RAVIK_ALLOW_NO_POSTGRES=1, fails it otherwise.
#define RAVIK_NEW_DATABASE(var, backend, folder)                                                                      \
    std::string var;                                                                                                    \
    {                                                                                                                   \
        std::string why_;                                                                                               \
        var = ::ravik::server::test::NewDatabase(backend, folder, why_);                                              \
        if (var.empty()) {                                                                                              \
            const char* allow_ = std::getenv("RAVIK_ALLOW_NO_POSTGRES");                                              \
            if (allow_ && std::string(allow_) == "1")                                                                   \
                GTEST_SKIP() << why_;                                                                                   \
            FAIL() << why_;                                                                                             \
        }                                                                                                               \
    }

/// A data server in this process on a free loopback port, with a new database (an SQLite file
/// in its own temporary folder, or `database` when given) seeded from `seedDir`. Uploads are
/// not limited unless `uploadsPerMinute` says so; `verifyThreads` replay them (0: they stay
/// pending). Stopped (and the file removed) when it goes.
class RunningServer
{
public:
    explicit RunningServer(const std::string& seedDir, int currentYear = 2026, const std::string& database = {},
                           int uploadsPerMinute = 0, int verifyThreads = 2);
    ~RunningServer();
    std::string base() const { return m_server->baseUrl(); }
    std::string databasePath() const { return m_dbPath; }
    int port() const { return m_server->port(); }

private:
    ravik::test::TempDir m_dir;
    std::string m_dbPath;
    std::unique_ptr<DataServer> m_server;
    std::thread m_thread;
};

/// A program run as a child process with `args`, by default ravik-dataserver, whose first line of
/// output gives the address it listens on. Killed when the object goes, if still running.
class ServerProcess
{
public:
    explicit ServerProcess(const std::vector<std::string>& args, const std::string& program = RAVIK_DATASERVER_EXE);
    ~ServerProcess();
    /// Waits for the line that tells the address; false if the process ended or said nothing.
    bool waitUntilListening(std::chrono::milliseconds limit = std::chrono::seconds(20));
    std::string base() const { return m_base; }
    /// The port of base().
    int port() const;
    int pid() const { return m_pid; }
    void signal(int sig);
    /// Waits for the process to end; returns its exit status, or -1 when it is still running.
    int wait(std::chrono::milliseconds limit);

private:
    int m_pid = -1;
    int m_out = -1;
    bool m_ended = false;
    std::string m_base;
};

/// A blocking TCP connection to 127.0.0.1:`port`; -1 when it cannot be made.
int ConnectLoopback(int port);
/// Sends all of `text` (no SIGPIPE); false when the connection refuses it.
bool SendText(int fd, std::string_view text);
/// Reads until the peer closes or `limit` has passed.
std::string ReadUntilClosed(int fd, std::chrono::milliseconds limit);
/// Sends `request` on a new connection and returns everything read until the server closes it.
std::string RawExchange(int port, const std::string& request,
                        std::chrono::milliseconds limit = std::chrono::seconds(5));
/// The resident memory of a process, in kilobytes (0 when unknown).
long ResidentKilobytes(int pid);
/// Lets this process open as many files as the system allows it.
void RaiseOpenFileLimit();
/// The `fraction` quantile (0..1) of `values`.
double Quantile(std::vector<double> values, double fraction);

/// Waits until no upload in database `db` is pending any more; false when `limit` passed first.
bool WaitUntilVerified(const std::string& db, std::chrono::milliseconds limit = std::chrono::seconds(60));

/// An installation's identity (16 lower-case hex digits) made from `name`: one per name.
std::string InstallationOf(const std::string& name);

/// Runs ravik-dataserver with `args` to completion and returns its exit status.
int RunServerCommand(const std::vector<std::string>& args);

} // namespace ravik::server::test
