#pragma once

#include "AreaStore.h"
#include "DataServer.h"
#include "support/TempDir.h"

#include <chrono>
#include <memory>
#include <string>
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

/// A data server in this process on a free loopback port, with a new database in its own
/// temporary folder, seeded from `seedDir`. Stopped and removed when the object goes.
class RunningServer
{
public:
    explicit RunningServer(const std::string& seedDir, int currentYear = 2026);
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
    void signal(int sig);
    /// Waits for the process to end; returns its exit status, or -1 when it is still running.
    int wait(std::chrono::milliseconds limit);

private:
    int m_pid = -1;
    int m_out = -1;
    bool m_ended = false;
    std::string m_base;
};

/// Runs ravik-dataserver with `args` to completion and returns its exit status.
int RunServerCommand(const std::vector<std::string>& args);

} // namespace ravik::server::test
