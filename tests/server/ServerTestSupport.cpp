/*
 * Helpers for the server tests: a small CSV data set, an in-process server, a child-process
 * server, a temporary PostgreSQL cluster, raw socket helpers and a few measurements. ServerProcess
 * spawns the program with its standard output on a pipe. waitUntilListening reads the first line
 * from that pipe to learn the base address, and wait reaps the child and folds its status into one
 * number. PostgresCluster is a single function-local instance shared by every test in the process.
 * It starts on the first PostgreSQL NewDatabase call, hands out one new database per
 * createDatabase call, and is stopped and deleted when the process exits.
 */
#include "ServerTestSupport.h"
#include "support/FreePort.h"

#include "store/OpenDatabase.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Passed to posix_spawn so that each child inherits this process's environment.
extern char** environ;

namespace ravik::server::test {

// Semicolon-separated with decimal commas (-1,25); a row with area 0 is a county's whole-county
// entry.
const char* const SmallAreasCsv =
    "lan;afo;namn;lansnamn;jaktareal_ha;landareal_ha;skogsmark_ha;oppen_mark_a_ha;oppen_mark_b_ha;bebyggd_mark_ha;"
    "barkraft;barkraft_trend\n"
    "14;0;Län;Västra Götaland;300000;340000;250000;50000;10000;20000;22;0\n"
    "14;5;Kullingsberg;Västra Götaland;100000;120000;90000;15000;3000;5000;23;-1,25\n"
    "14;7;Tiveden väst;Västra Götaland;200000;220000;160000;35000;7000;15000;21;0\n"
    "26;0;Hela landet;Nationellt;300000;340000;250000;50000;10000;20000;22;0\n";

// Area 5's 2013 row leaves several fields empty and has -1 in ungskog_ha, so imports see missing
// and negative values.
const char* const SmallStatisticsCsv =
    "lan;afo;ar;tjur;ko;tjurkalv;kvigkalv;totalt;tjurobs;reprod;obs;ungskog_ha;regareal_ha;slaktvikt_tjur;"
    "slaktvikt_ko;slaktvikt_tjurkalv;slaktvikt_kvigkalv;trafik_tjur;trafik_hondjur;trafik_kalv;trafik_okand;"
    "vargrevir;bjornar\n"
    "14;5;2012;120;100;90;85;395;0,35;0,52;0,41;12000;98000;190,4;160;64;60;3;4;2;10;1,5;0\n"
    "14;5;2013;110;95;80;75;360;;;;-1;98500;;;;;3;4;2;1;1,5;0\n"
    "14;5;2015;100;90;70;70;330;0,38;0,5;0,4;11500;99000;192;158;65;61;2;3;2;0;2;0\n"
    "14;0;2012;300;250;230;220;1000;0,34;0,51;0,4;30000;290000;191;159;64;60;8;9;6;20;3;0\n"
    "14;0;2013;280;240;220;210;950;0,33;0,50;0,39;29800;291000;190;160;64;60;8;9;6;20;3;0\n"
    "26;0;2012;300;250;230;220;1000;0,34;0,51;0,4;30000;290000;191;159;64;60;8;9;6;20;3;0\n";

void WriteSmallData(const std::string& folder)
{
    // Binary mode writes the bytes unchanged, with no newline translation.
    std::ofstream(folder + "areas.csv", std::ios::binary) << SmallAreasCsv;
    std::ofstream(folder + "statistics.csv", std::ios::binary) << SmallStatisticsCsv;
}

std::string SeedDataDir()
{
    return RAVIK_SERVER_DATA_DIR;
}

// m_dir is declared before m_dbPath, so it is already constructed when its folder is used here; an
// empty database argument selects server.sqlite inside it.
RunningServer::RunningServer(const std::string& seedDir, int currentYear, const std::string& database,
                             int uploadsPerMinute, int verifyThreads)
    : m_dbPath(database.empty() ? m_dir.folder() + "server.sqlite" : database)
{
    DataServerOptions options;
    options.uploadsPerMinute = uploadsPerMinute;
    options.verifyThreads = verifyThreads;
    options.port = 0;
    options.databasePath = m_dbPath;
    options.seedDirectory = seedDir;
    options.threads = 4;
    // A fixed year keeps results independent of the clock.
    options.currentYear = [currentYear] { return currentYear; };
    options.log = [](LogLevel level, const std::string& text) {
        fprintf(stderr, "%s %s\n", std::string(LogLevelName(level)).c_str(), text.c_str());
    };
    m_server = std::make_unique<DataServer>(options);
    std::string error;
    // open runs on this thread so that a failure throws from the constructor; serve then runs on
    // m_thread until the destructor calls stop.
    if (!m_server->open(error))
        throw std::runtime_error(error);
    m_thread = std::thread([this] { m_server->serve(); });
}

bool WaitUntilVerified(const std::string& db, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    AreaStore store(db, false);
    // Loops while pendingIds(1) returns any id and checks the deadline only after a nonempty
    // answer. A database with nothing pending returns true at once.
    while (!store.uploads().pendingIds(1).empty()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

RunningServer::~RunningServer()
{
    // stop must come first: serve only returns after it, and join would otherwise block forever.
    m_server->stop();
    m_thread.join();
}

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& program)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; its copy of the read end is
    // closed, and its standard error goes to /dev/null.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // argv points into the strings of all, which outlive this call. posix_spawn does not search
    // PATH, so program must be a path.
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end, so a read sees end of file once the child exits instead of
    // blocking.
    close(pipeFds[1]);
    m_out = pipeFds[0];
    if (rc != 0)
        throw std::runtime_error("ravik-dataserver kunde inte startas");
}

ServerProcess::~ServerProcess()
{
    // Stopped as a service manager stops it, so that it removes its working folders; killed only
    // when it does not end in time.
    if (!m_ended) {
        signal(SIGTERM);
        // wait returns -1 only while the child still runs; the blocking waitpid then reaps the
        // killed child.
        if (wait(std::chrono::seconds(10)) < 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    close(m_out);
}

bool ServerProcess::waitUntilListening(std::chrono::milliseconds limit)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{m_out, POLLIN, 0};
        // Polls in 50 ms steps so the deadline is checked even when the process writes nothing.
        if (poll(&p, 1, 50) <= 0)
            continue;
        char c = 0;
        // A zero-byte read means the child has exited before saying where it listens.
        if (read(m_out, &c, 1) != 1)
            return false;
        if (c == '\n')
            break;
        line += c;
    }
    const std::size_t at = line.find("http://");
    if (at == std::string::npos)
        return false;
    m_base = line.substr(at);
    return true;
}

int ServerProcess::port() const
{
    const std::size_t colon = m_base.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(m_base.c_str() + colon + 1);
}

void ServerProcess::signal(int sig)
{
    kill(m_pid, sig);
}

int ServerProcess::wait(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The do-while checks at least once, even with a zero limit, and then polls every 5 ms without
    // blocking.
    do {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_ended = true;
            // Death by a signal is reported as 128 plus the signal number, for example 137 for
            // SIGKILL. Real statuses are never negative, so -1 stays distinct.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return -1;
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

namespace {

const char* const PostgresBin = "/usr/lib/postgresql/15/bin/";

} // namespace

PostgresCluster* PostgresCluster::shared(std::string& why)
{
    // Function-local statics are built once and destroyed at process exit. The remembered failure
    // stops later calls from retrying a start that has already failed.
    static PostgresCluster cluster;
    static std::string failure;
    if (!cluster.m_started && failure.empty() && !cluster.start(failure))
        cluster.m_started = false;
    why = failure;
    return cluster.m_started ? &cluster : nullptr;
}

bool PostgresCluster::run(const std::vector<std::string>& command, std::string& why)
{
    // initdb refuses to run as root: the cluster then belongs to nobody.
    std::vector<std::string> all;
    // Running as root, the command is prefixed with five setpriv arguments, which is why the error
    // text takes all[5] as the program's name.
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            why = "användaren nobody saknas";
            return false;
        }
        all = {"/usr/bin/setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
               "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--"};
    }
    all.insert(all.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = m_folder + "/commands.log";
    // stdout and stderr of every command are appended to one log, so the failure text holds
    // earlier commands' output too.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Failure covers a spawn error, a failed waitpid, death by a signal and any nonzero exit.
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream in(log);
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        why = all[geteuid() == 0 ? 5 : 0] + " misslyckades:\n" + output;
        return false;
    }
    return true;
}

bool PostgresCluster::start(std::string& why)
{
    const std::string initdb = std::string(PostgresBin) + "initdb";
    if (access(initdb.c_str(), X_OK) != 0) {
        why = initdb + " saknas (Debian-paketet postgresql-15)";
        return false;
    }
    // mkdtemp replaces the XXXXXX in place; the folder is handed to nobody so that initdb, running
    // as nobody, can write into it.
    char folder[] = "/tmp/ravik-pg-XXXXXX";
    if (!mkdtemp(folder)) {
        why = "ingen tillfällig mapp";
        return false;
    }
    m_folder = folder;
    if (geteuid() == 0) {
        if (const passwd* nobody = getpwnam("nobody"))
            (void)chown(folder, nobody->pw_uid, nobody->pw_gid);
    }
    // Trust authentication for the user ravik lets createDatabase connect with a URI that carries
    // no password.
    if (!run({initdb, "-D", m_folder + "/data", "-U", "ravik", "--auth=trust", "--no-sync", "-E", "UTF8",
              "--no-locale"},
             why))
        return false;
    // Another test process may take the free port first: then another one is tried.
    for (int attempt = 0; attempt < 3 && !m_started; ++attempt) {
        m_port = ravik::test::FreeLoopbackPort();
        // -w makes pg_ctl wait until the server is up; -k puts the Unix socket in the cluster
        // folder; the server listens on loopback only.
        m_started = run({std::string(PostgresBin) + "pg_ctl", "-D", m_folder + "/data", "-l", m_folder + "/server.log",
                         "-w", "-o",
                         "-p " + std::to_string(m_port) + " -k " + m_folder
                             + " -c listen_addresses=127.0.0.1 -c shared_buffers=16MB -c max_connections=200",
                         "start"},
                        why);
    }
    return m_started;
}

PostgresCluster::~PostgresCluster()
{
    if (m_folder.empty())
        return;
    if (m_started) {
        std::string why;
        // Immediate mode stops without a clean shutdown; afterwards the folder is removed, with
        // errors ignored through ec.
        run({std::string(PostgresBin) + "pg_ctl", "-D", m_folder + "/data", "-m", "immediate", "-w", "stop"}, why);
    }
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

std::string PostgresCluster::createDatabase()
{
    const std::string name = "test" + std::to_string(++m_databases);
    const std::string base = "postgresql://ravik@127.0.0.1:" + std::to_string(m_port) + "/";
    OpenDatabase(base + "postgres", false)->exec("CREATE DATABASE " + name);
    return base + name;
}

std::string NewDatabase(Backend backend, const std::string& folder, std::string& why)
{
    if (backend == Backend::Sqlite)
        return folder + "server.sqlite";
    PostgresCluster* cluster = PostgresCluster::shared(why);
    return cluster ? cluster->createDatabase() : std::string();
}

int ConnectLoopback(int port)
{
    // SOCK_CLOEXEC keeps spawned children from inheriting the socket; a failed connect closes it
    // and returns -1.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

bool SendText(int fd, std::string_view text)
{
    while (!text.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. The loop
        // resends what a partial send left, and a zero return counts as failure.
        const ssize_t n = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string ReadUntilClosed(int fd, std::chrono::milliseconds limit)
{
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The remaining time is recomputed each round and used as the poll timeout. Reading stops
        // on timeout, on an error or when recv returns 0 because the peer closed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::string RawExchange(int port, const std::string& request, std::chrono::milliseconds limit)
{
    const int fd = ConnectLoopback(port);
    if (fd < 0)
        return {};
    SendText(fd, request);
    std::string answer = ReadUntilClosed(fd, limit);
    close(fd);
    return answer;
}

long ResidentKilobytes(int pid)
{
    // A line such as "VmRSS:   12345 kB" gives 12345: atol skips the spaces and stops at kB. A
    // missing file or line gives 0.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

void RaiseOpenFileLimit()
{
    rlimit limit{};
    // Raises the soft limit to the hard limit only when it is lower; setrlimit's result is
    // ignored.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// values is taken by copy, so sorting leaves the caller's vector unchanged.
double Quantile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The index is fraction × size rounded down and clamped to the last element. With ten values,
    // 0.95 gives 9, and 1.0 gives 10, clamped to 9.
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
    return values[at];
}

int RunServerCommand(const std::vector<std::string>& args)
{
    ServerProcess p(args);
    // After 60 seconds without an exit this returns -1, and the destructor then stops the process.
    return p.wait(std::chrono::seconds(60));
}

std::string InstallationOf(const std::string& name)
{
    // A 64-bit FNV-1a hash over the bytes of name, so the same name always gives the same
    // identity.
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[17];
    // text has room for 16 zero-padded hex digits plus the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace ravik::server::test
