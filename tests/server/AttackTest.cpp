// The server tried as an attacker would: slow and huge request heads, crowds of idle
// connections, a stop with such clients connected, and requests the protocol does not allow.

#include "ServerTestSupport.h"
#include "text/Utf8.h"
#include "areadata/ServerClient.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

using namespace ravik::server;
using ravik::ServerClient;
using ravik::ServerError;
using ravik::test::TempDir;
using Clock = std::chrono::steady_clock;

namespace {

const char* const AreaList = "/produktion/ravikAFOsql.php?a=14&b=dummy&c=dummy&d=tkwjooqio";

std::vector<std::string> serverArgs(const TempDir& dir, std::vector<std::string> extra = {})
{
    std::vector<std::string> args = {"--port", "0", "--db", dir.folder() + "db.sqlite", "--seed-data", test::SeedDataDir()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

/// Milliseconds of each statistics request a normal client (a new connection each, as the
/// program makes them) makes for `duration`; a failed request counts as a minute.
std::vector<double> normalLatencies(const std::string& base, std::chrono::milliseconds duration)
{
    const ServerClient client(base, {std::chrono::seconds(5), std::chrono::seconds(5)});
    std::vector<double> ms;
    const auto end = Clock::now() + duration;
    for (int n = 0; Clock::now() < end; ++n) {
        const auto start = Clock::now();
        try {
            const std::string answer =
                client.ServerGet("raviksql.php", "a=14&b=" + std::to_string(n % 8) + "&c=1&d=tkwjooqio&e=8&f=2&g=2");
            ms.push_back(answer.rfind("HTTP/", 0) == 0 ? 60000.0
                                                       : std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        } catch (const ServerError&) {
            ms.push_back(60000.0);
        }
    }
    return ms;
}

/// Whether the server has closed the connection (end of stream or reset, nothing to wait for).
bool closedByServer(int fd)
{
    char c;
    const ssize_t n = recv(fd, &c, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

std::vector<int> openConnections(int port, int count, const std::string& firstBytes)
{
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) {
        const int fd = test::ConnectLoopback(port);
        if (fd < 0)
            break;
        if (!firstBytes.empty())
            test::SendText(fd, firstBytes);
        fds.push_back(fd);
    }
    return fds;
}

/// One whole answer on a kept-alive connection: its head and a body of Content-Length bytes.
std::string readAnswer(int fd)
{
    std::string in;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
        const std::size_t end = in.find("\r\n\r\n");
        if (end != std::string::npos) {
            const std::size_t at = in.find("Content-Length: ");
            const std::size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
            if (in.size() >= end + 4 + length)
                break;
        }
        char buffer[4096];
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        in.append(buffer, static_cast<std::size_t>(n));
    }
    return in;
}

void closeAll(std::vector<int>& fds)
{
    for (int fd : fds)
        close(fd);
    fds.clear();
}

} // namespace

TEST(Attacks, SlowHeadersOnTwoHundredConnectionsDelayNoOneAndAreCutOffAtTheHeadDeadline)
{
    test::RaiseOpenFileLimit();
    TempDir dir;
    test::ServerProcess server(serverArgs(dir, {"--head-timeout", "2"}));
    ASSERT_TRUE(server.waitUntilListening());
    const auto start = Clock::now();
    std::vector<int> slow = openConnections(server.port(), 200, std::string("GET ") + AreaList + " HTTP/1.1\r\nX-Slow: ");
    ASSERT_EQ(slow.size(), 200u);
    // One header byte per connection every 400 ms: never idle, never done.
    std::atomic<bool> done{false};
    std::thread dripper([&] {
        while (!done) {
            for (int fd : slow)
                send(fd, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
    });
    const std::vector<double> ms = normalLatencies(server.base(), std::chrono::milliseconds(1500));
    EXPECT_GT(ms.size(), 20u);
    EXPECT_LT(test::Quantile(ms, 0.99), 100.0);

    // Two seconds for a request head: then the server closes them, however busy they are.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(3500));
    done = true;
    dripper.join();
    int closed = 0;
    for (int fd : slow)
        closed += closedByServer(fd) ? 1 : 0;
    EXPECT_EQ(closed, 200);
    closeAll(slow);
}

TEST(Attacks, FortyEightConnectionsSendingHundredMegabyteHeadsAreCutOffAndMemoryStaysLow)
{
    TempDir dir;
    test::ServerProcess server(serverArgs(dir));
    ASSERT_TRUE(server.waitUntilListening());
    constexpr std::size_t Goal = 100u << 20;
    const std::string line = "X-Pad: " + std::string(8183, 'x') + "\r\n"; // 8 KB a line
    std::atomic<int> running{48};
    std::vector<std::size_t> sent(48, 0);
    std::vector<std::thread> senders;
    for (int c = 0; c < 48; ++c) {
        senders.emplace_back([&, c] {
            const int fd = test::ConnectLoopback(server.port());
            if (fd >= 0 && test::SendText(fd, std::string("GET ") + AreaList + " HTTP/1.1\r\n")) {
                while (sent[static_cast<std::size_t>(c)] < Goal && test::SendText(fd, line))
                    sent[static_cast<std::size_t>(c)] += line.size();
            }
            if (fd >= 0)
                close(fd);
            --running;
        });
    }
    long peak = 0;
    while (running > 0) {
        peak = std::max(peak, test::ResidentKilobytes(server.pid()));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (std::thread& t : senders)
        t.join();
    peak = std::max(peak, test::ResidentKilobytes(server.pid()));
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 100 * 1024) << "kB resident";
    for (std::size_t s : sent)
        EXPECT_LT(s, Goal / 10) << "the server read on instead of cutting the head off";

    // A head over the limit is answered 431 and the server goes on.
    const std::string answer = test::RawExchange(
        server.port(), std::string("GET ") + AreaList + " HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(17000, 'x') + "\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 431", 0), 0u) << answer.substr(0, 80);
    EXPECT_EQ(ServerClient(server.base()).ServerGet("ravikAFOsql.php", "a=26&b=dummy&c=dummy&d=tkwjooqio"), "26|Hela landet");
}

TEST(Attacks, AThousandIdleConnectionsDelayNoOne)
{
    test::RaiseOpenFileLimit();
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    ASSERT_GE(limit.rlim_cur, 1200u) << "this test needs 1000 open connections";
    TempDir dir;
    test::ServerProcess server(serverArgs(dir));
    ASSERT_TRUE(server.waitUntilListening());
    // 900 that never say anything and 100 kept alive after a complete request.
    std::vector<int> idle = openConnections(server.port(), 900, "");
    std::vector<int> kept = openConnections(server.port(), 100, std::string("GET ") + AreaList + " HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_EQ(idle.size() + kept.size(), 1000u);
    int answered = 0;
    for (int fd : kept)
        answered += readAnswer(fd).rfind("HTTP/1.1 200", 0) == 0 ? 1 : 0;
    EXPECT_EQ(answered, 100);

    const std::vector<double> ms = normalLatencies(server.base(), std::chrono::milliseconds(1500));
    EXPECT_GT(ms.size(), 20u);
    EXPECT_LT(test::Quantile(ms, 0.99), 100.0);
    int open = 0;
    for (int fd : kept)
        open += closedByServer(fd) ? 0 : 1;
    EXPECT_EQ(open, 100); // kept alive, not dropped to make room
    closeAll(idle);
    closeAll(kept);
}

TEST(Attacks, SigtermStopsTheServerWithinTwoSecondsWhateverItsClientsDo)
{
    TempDir dir;
    test::ServerProcess server(serverArgs(dir));
    ASSERT_TRUE(server.waitUntilListening());
    std::vector<int> slow = openConnections(server.port(), 60, std::string("GET ") + AreaList + " HTTP/1.1\r\nX-Slow: a");
    std::vector<int> idle = openConnections(server.port(), 60, "");
    std::vector<int> kept = openConnections(server.port(), 10, std::string("GET ") + AreaList + " HTTP/1.1\r\nHost: x\r\n\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = Clock::now();
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(std::chrono::seconds(2)), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    closeAll(slow);
    closeAll(idle);
    closeAll(kept);
}

TEST(Attacks, TheProtocolIsKeptStrictly)
{
    test::RunningServer server(test::SeedDataDir());
    const int port = server.port();
    auto exchange = [&](const std::string& method, const std::string& target, const std::string& headers = "") {
        return test::RawExchange(port, method + " " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + headers + "\r\n");
    };
    // Other methods: 405 naming the ones served.
    for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
        const std::string answer = exchange(method, AreaList, "Content-Length: 0\r\n");
        EXPECT_EQ(answer.rfind("HTTP/1.1 405", 0), 0u) << method << ": " << answer.substr(0, 60);
        EXPECT_NE(answer.find("Allow: GET, HEAD\r\n"), std::string::npos) << method;
    }
    // HEAD answers the head of GET without the body; an upload is only ever a GET.
    const std::string head = exchange("HEAD", AreaList);
    EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n");
    const std::string upload = "/produktion/hr2sql.php?a=x&b=0123456789abcdef&c=0,5&d=230&e=7,000&f=14052013&g=tkwjooqio&h=0&i=8&j=2"
                               "&k=2&l=0,2&m=9";
    EXPECT_EQ(exchange("HEAD", upload).rfind("HTTP/1.1 405", 0), 0u);

    // Escapes are %XX only, and every name once.
    for (const char* target : {"/produktion/ravikAFOsql.php?a=%u0031%u0034&b=dummy&c=dummy&d=tkwjooqio",
                               "/produktion/ravikAFOsql.php?a=1%zz&d=tkwjooqio", "/produktion/ravikAFOsql.php?a=1%4",
                               "/produktion/ravikAFOsql.php?a=14&a=14&b=dummy&c=dummy&d=tkwjooqio",
                               "/produktion/ravikAFOsql.php?a=14&%61=14&d=tkwjooqio", "/produktion/%zz.php?a=1"}) {
        EXPECT_EQ(exchange("GET", target).rfind("HTTP/1.1 400", 0), 0u) << target;
    }
    EXPECT_EQ(exchange("GET", "/produktion/ravikAFOsql.php?a=%31%34&b=dummy&c=dummy&d=tkwjooqio").rfind("HTTP/1.1 200", 0), 0u);

    // The reason names a repeated parameter by at most 20 whole characters.
    std::string name;
    for (int i = 0; i < 30; ++i)
        name += "%C3%A5";
    const std::string repeated = exchange("GET", std::string(AreaList) + "&" + name + "=1&" + name + "=2");
    const std::string body = repeated.substr(repeated.find("\r\n\r\n") + 4);
    EXPECT_TRUE(IsValidUtf8(body)) << body;
    ASSERT_EQ(body.rfind("Parametern ", 0), 0u) << body;
    EXPECT_EQ(Utf8Length(body.substr(11, body.find(' ', 11) - 11)), 20u) << body;

    // Header fields: a hundred are enough (with Host and Connection), more are refused.
    std::string fields;
    for (int i = 0; i < 98; ++i)
        fields += "X-F" + std::to_string(i) + ": v\r\n";
    EXPECT_EQ(exchange("GET", AreaList, fields).rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(exchange("GET", AreaList, fields + "X-One-More: v\r\n").rfind("HTTP/1.1 431", 0), 0u);

    // A malformed request line gets the connection closed at once.
    const auto start = Clock::now();
    const std::string garbage = test::RawExchange(port, "GARBAGE\r\n\r\n");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(garbage.find("200 OK"), std::string::npos);
    EXPECT_EQ(ServerClient(server.base()).ServerGet("ravikAFOsql.php", "a=26&b=dummy&c=dummy&d=tkwjooqio"), "26|Hela landet");
}

TEST(Attacks, ALimitPerAddressKeepsOneAddressFromTakingEveryConnection)
{
    TempDir dir;
    test::ServerProcess server(serverArgs(dir, {"--max-connections-per-address", "5"}));
    ASSERT_TRUE(server.waitUntilListening());
    // Each of the five is answered once and kept alive, so the server has surely counted all five
    // before the sixth arrives: the pool's threads accept in parallel, and a connection that is
    // merely opened may not be counted yet.
    std::vector<int> five = openConnections(server.port(), 5, std::string("GET ") + AreaList + " HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_EQ(five.size(), 5u);
    for (int fd : five)
        ASSERT_EQ(readAnswer(fd).rfind("HTTP/1.1 200", 0), 0u);
    const std::string request = std::string("GET ") + AreaList + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(test::RawExchange(server.port(), request).find("200 OK"), std::string::npos); // the sixth
    closeAll(five);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(test::RawExchange(server.port(), request).rfind("HTTP/1.1 200", 0), 0u);
}
