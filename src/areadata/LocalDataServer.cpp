#include "areadata/LocalDataServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace ravik {

bool ParseServerAddress(const std::string& url, ServerAddress& out)
{
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0)
        return false;
    const std::size_t start = scheme.size();
    const std::size_t end = url.find('/', start);
    std::string hostPort = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    ServerAddress a;
    if (!hostPort.empty() && hostPort.front() == '[') {  // [::1]:8087
        const std::size_t close = hostPort.find(']');
        if (close == std::string::npos)
            return false;
        a.host = hostPort.substr(1, close - 1);
        hostPort.erase(0, close + 1);
    } else {
        const std::size_t colon = hostPort.find(':');
        a.host = hostPort.substr(0, colon);
        hostPort.erase(0, colon == std::string::npos ? hostPort.size() : colon);
    }
    if (a.host.empty())
        return false;
    if (!hostPort.empty()) {
        // A colon and one to five digits; the range check below still rejects 0 and 65536 to
        // 99999.
        if (hostPort.front() != ':' || hostPort.size() < 2 || hostPort.size() > 6)
            return false;
        int port = 0;
        for (std::size_t i = 1; i < hostPort.size(); ++i) {
            if (hostPort[i] < '0' || hostPort[i] > '9')
                return false;
            port = port * 10 + (hostPort[i] - '0');
        }
        if (port < 1 || port > 65535)
            return false;
        a.port = port;
    }
    // Only these three literal spellings count as this machine; any other name or address of it
    // gives false, and startIfNeeded then starts nothing.
    a.loopback = a.host == "127.0.0.1" || a.host == "localhost" || a.host == "::1";
    out = a;
    return true;
}

bool PortAnswers(const std::string& host, int port, int timeoutMs)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool answered = false;
    // Each resolved address is tried in turn until one accepts; the timeout applies per address,
    // so the whole call can last longer than timeoutMs.
    for (addrinfo* ai = found; ai && !answered; ai = ai->ai_next) {
        const int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            continue;
        if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
            answered = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            // POLLOUT is also reported when the connection is refused, so SO_ERROR decides
            // success; a poll that times out leaves answered false.
            if (poll(&p, 1, timeoutMs) == 1) {
                int error = 0;
                socklen_t len = sizeof error;
                answered = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
            }
        }
        close(fd);
    }
    freeaddrinfo(found);
    return answered;
}

std::string UserDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_DATA_HOME or HOME counts as unset; with neither, the folder lands under the
    // system's temporary directory.
    std::filesystem::path dir = xdg && *xdg ? std::filesystem::path(xdg)
                                : home && *home ? std::filesystem::path(home) / ".local" / "share"
                                                : std::filesystem::temp_directory_path();
    return (dir / "ravik").string();
}

std::vector<std::string> DataServerCandidates(const std::string& programFolder)
{
    const std::filesystem::path dir(programFolder);
    return {(dir / "ravik-dataserver").string(), (dir / "server" / "ravik-dataserver").string()};
}

LocalDataServer::~LocalDataServer()
{
    stop();
}

LocalDataServer::Outcome LocalDataServer::startIfNeeded(const std::string& url,
                                                        const std::vector<std::string>& programs,
                                                        const std::string& dataFolder, int waitMs)
{
    ServerAddress address;
    // Each of these means nothing is started: a live child of this object, an unusable or
    // non-loopback address, or a port that answers within 300 ms.
    if (running() || !ParseServerAddress(url, address) || !address.loopback
        || PortAnswers(address.host, address.port, 300))
        return Outcome::NotNeeded;

    std::string program;
    for (const auto& candidate : programs) {
        if (access(candidate.c_str(), X_OK) == 0) {
            program = candidate;
            break;
        }
    }
    if (program.empty())
        return Outcome::NotFound;

    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    m_log = (std::filesystem::path(dataFolder) / "dataserver.log").string();
    const std::string database = (std::filesystem::path(dataFolder) / "dataserver.sqlite").string();
    const std::string port = std::to_string(address.port);
    const std::string listen = address.host == "localhost" ? "127.0.0.1" : address.host;
    std::vector<std::string> args = {program, "--port", port, "--listen", listen, "--db", database};
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay alive until execv.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Everything the child needs is prepared before the fork: only async-signal-safe calls
    // happen between fork and exec, since the window's process has threads of its own.
    const int logFd = open(m_log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The server goes when the window's process goes, even when it is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent ended before prctl ran, the death signal would never come, so the child
        // exits with 127 instead of outliving it.
        if (getppid() != parent)
            _exit(127);
        if (nullFd >= 0)
            dup2(nullFd, 0);
        if (logFd >= 0) {
            dup2(logFd, 1);
            dup2(logFd, 2);
        }
        setpgid(0, 0);  // a Ctrl+C in the window's terminal is the window's, not the server's
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (logFd >= 0)
        close(logFd);
    if (nullFd >= 0)
        close(nullFd);
    if (pid < 0)
        return Outcome::Failed;
    m_pid = pid;
    watch();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // Each round first checks whether the child already exited (a failed exec ends it with 127),
    // then probes the port for up to 100 ms, then sleeps 20 ms.
    while (std::chrono::steady_clock::now() < deadline) {
        if (m_ended->load()) {
            forget();
            return Outcome::Failed;
        }
        if (PortAnswers(address.host, address.port, 100))
            return Outcome::Started;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop();
    return Outcome::Failed;
}

void LocalDataServer::watch()
{
    m_ended = std::make_shared<std::atomic<bool>>(false);
    // The reaper keeps its own copy of the pid and of the flag, so the flag it sets stays valid
    // even after a later watch replaces m_ended. waitpid is retried while a signal interrupts it.
    m_reaper = std::thread([pid = m_pid, ended = m_ended] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        ended->store(true);
    });
}

void LocalDataServer::forget()
{
    // Joining here also lets the next watch assign m_reaper, since assigning to a joinable
    // std::thread terminates the program.
    if (m_reaper.joinable())
        m_reaper.join();
    m_pid = -1;
}

bool LocalDataServer::running()
{
    // An ended child is collected here, so startIfNeeded can start a fresh one.
    if (m_pid > 0 && m_ended->load())
        forget();
    return m_pid > 0;
}

void LocalDataServer::stop()
{
    if (m_pid <= 0)
        return;
    // Signals go to the process only while the watcher has not collected it: its number may be
    // another process's once it has.
    if (!m_ended->load())
        kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!m_ended->load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!m_ended->load())
        kill(m_pid, SIGKILL);
    forget();
}

} // namespace ravik
