#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ravik {

/// The host and port of an http:// address, and whether the host is this machine (127.0.0.1,
/// ::1 or localhost). False when the address is not http:// with a host.
struct ServerAddress
{
    std::string host;
    int port = 80;
    bool loopback = false;
};
bool ParseServerAddress(const std::string& url, ServerAddress& out);

/// True when something accepts a TCP connection on host:port within `timeoutMs`.
bool PortAnswers(const std::string& host, int port, int timeoutMs);

/// The bundled data server, started by the window when its server address is on this machine and
/// nothing answers there, and stopped when the window closes. A server that was already running
/// (another window, an administrator's) is left alone; an address on another machine starts
/// nothing. The server's database and log go to the user's data folder. A server it started that
/// has ended since is started again by the next startIfNeeded.
///
/// Start it from a thread that lives as long as the server should (the window's interface
/// thread): the server is told to end when the thread that started it ends.
class LocalDataServer
{
public:
    enum class Outcome
    {
        NotNeeded,   ///< another machine's address, or something already answers
        Started,     ///< started and answering
        NotFound,    ///< no ravik-dataserver program among the candidates
        Failed,      ///< started, but it ended or did not answer in time (see the log)
    };

    LocalDataServer() = default;
    LocalDataServer(const LocalDataServer&) = delete;
    LocalDataServer& operator=(const LocalDataServer&) = delete;
    ~LocalDataServer();

    /// Starts the first existing program of `programs` with --port, --db DATA/dataserver.sqlite
    /// and its output appended to DATA/dataserver.log, then waits up to `waitMs` for it to answer.
    /// A server started here before that is still running is enough (NotNeeded); one that has
    /// ended is replaced when nothing else answers on the port.
    Outcome startIfNeeded(const std::string& url, const std::vector<std::string>& programs,
                          const std::string& dataFolder, int waitMs = 5000);

    /// Asks the server to stop (SIGTERM), waits up to two seconds, then ends it (SIGKILL).
    void stop();

    /// Whether the server started here is still running (one that has ended is collected).
    bool running();
    /// The process of the server started here, or -1.
    int pid() const { return m_pid; }
    const std::string& logPath() const { return m_log; }

private:
    /// Waits for the started process on a thread of its own, so that a server that ends (or is
    /// killed) is collected at once instead of staying a zombie until the next request.
    void watch();
    /// Forgets the process once it has ended and been collected.
    void forget();

    int m_pid = -1;
    std::string m_log;
    std::shared_ptr<std::atomic<bool>> m_ended;
    std::thread m_reaper;
};

/// Where a desktop installation keeps its data: $XDG_DATA_HOME/ravik, else ~/.local/share/ravik.
std::string UserDataFolder();

/// The places the window looks for the data server, nearest first: beside the program itself
/// (an installation's /usr/bin), then the build tree's server folder.
std::vector<std::string> DataServerCandidates(const std::string& programFolder);

} // namespace ravik
