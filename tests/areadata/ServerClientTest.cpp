/*
 * Exercises the client that fetches answers from the data server: percent encoding of request
 * addresses, query strings with comma decimals, the rules for the base address, and the handling
 * of real requests and failures. RecordingServer runs an httplib server on its own thread. It
 * records each request's target, headers, body and client port, and answers according to the path,
 * so tests can see normal, empty, 404 and 500 replies. Failures are provoked against a port with
 * no listener and against a socket that listens but never accepts, and each test bounds how long
 * the client takes.
 */
#include "areadata/ServerClient.h"

#include "support/FreePort.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstring>
#include <locale>
#include <mutex>
#include <set>
#include <thread>

using namespace ravik;

namespace {

/// A scripted HTTP server on a free loopback port that records what it received.
class RecordingServer
{
public:
    RecordingServer()
    {
        // One handler serves every GET path. It runs on the server's thread, so it records under
        // the mutex. The reply is then chosen by the first keyword found in the path, checked in
        // the order missing, broken, empty.
        m_server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                targets.push_back(req.target);
                lastHeaders = req.headers;
                lastBody = req.body;
                // Each new client connection arrives from its own ephemeral port, so the size of
                // this set counts connections rather than requests.
                remotePorts.insert(req.remote_port);
            }
            if (req.path.find("missing") != std::string::npos) {
                res.status = 404;
                res.set_content("Området finns inte.\n", "text/plain");
            } else if (req.path.find("broken") != std::string::npos) {
                res.status = 500;
            } else if (req.path.find("empty") != std::string::npos) {
                res.set_content("", "text/plain");
            } else {
                res.set_content("svar|åäö", "text/plain; charset=utf-8");
            }
        });
        // Binding first yields a free loopback port before any thread starts. The constructor then
        // waits for is_running, so a test's first request cannot reach the port before the
        // listener is serving.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop must come before join, because listen_after_bind only returns once the server is
    // stopped; the join would otherwise block forever.
    ~RecordingServer()
    {
        m_server.stop();
        m_thread.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/produktion/"; }

    std::vector<std::string> targets;
    httplib::Headers lastHeaders;
    std::string lastBody;
    std::set<int> remotePorts;

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
};

} // namespace

// Separators such as : / ? & = and the comma pass through unchanged. Each UTF-8 byte of a
// non-ASCII letter becomes its own %XX, so "ä" gives %C3%A4. Space, tab, CR, LF and DEL are
// escaped as well, so they cannot split the request line.
TEST(PercentEncodeUrl, EscapesWhatTheRequestLineCannotCarryAndKeepsTheSeparators)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://h/produktion/raviksql.php?a=14&b=0&c=1", "http://h/produktion/raviksql.php?a=14&b=0&c=1"},
        {"c=0,812&e=-1,500", "c=0,812&e=-1,500"},
        {"a=Västra Götaland", "a=V%C3%A4stra%20G%C3%B6taland"},
        {"b=Örebro län", "b=%C3%96rebro%20l%C3%A4n"},
        {"*<>#%\"{}|\\^[]`", "%2A%3C%3E%23%25%22%7B%7D%7C%5C%5E%5B%5D%60"},
        {"keep:;+-._~!$'()@", "keep:;+-._~!$'()@"},
        {"a=x\r\nHost: evil\t\x7f", "a=x%0D%0AHost:%20evil%09%7F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentEncodeUrl(c.in), c.out) << c.in;
}

TEST(ServerQuery, WritesIntegersPlainAndRealsWithThreeDecimalsAndAComma)
{
    ServerQuery q;
    q.addInt('a', 14).addInt('b', -3).addReal('c', 0.812).addReal('d', -1.5).addReal('e', 0).addText('g', "tkwjooqio");
    EXPECT_EQ(q.text(), "a=14&b=-3&c=0,812&d=-1,500&e=0,000&g=tkwjooqio");
}

TEST(ServerClient, BaseAddressDefaultsToTheBuildSettingAndGainsAFinalSlash)
{
    EXPECT_EQ(ServerClient().DataServerBaseUrl(), DefaultDataServerBaseUrl());
    EXPECT_EQ(DefaultDataServerBaseUrl().rfind("http://", 0), 0u);
    // A base without a final slash gains one, so service names can be appended directly.
    EXPECT_EQ(ServerClient("http://127.0.0.1:1/produktion").DataServerBaseUrl(), "http://127.0.0.1:1/produktion/");
    EXPECT_EQ(ServerClient().timeouts().connect, std::chrono::seconds(5));
    EXPECT_EQ(ServerClient().timeouts().read, std::chrono::seconds(30));
    // Each bad address has one flaw: a scheme other than http, an empty host, a port out of range
    // or not numeric, an unclosed bracket, or no scheme at all.
    for (const char* bad : {"https://h/produktion/", "ftp://h/", "http://:80/x/", "http://h:99999/x/", "http://h:8a/x/",
                            "http://[::1/x/", "127.0.0.1:8087/produktion/"})
        EXPECT_THROW(ServerClient(bad).ServerGet("raviksql.php", "a=1"), ServerError) << bad;
}

TEST(ServerClient, SendsTheEncodedUrlOverANewConnectionAndReturnsTheBody)
{
    RecordingServer server;
    const ServerClient client(server.base());
    EXPECT_EQ(client.ServerGet("raviksql.php", "a=Västra Götaland&c=0,812&d=tkwjooqio"), "svar|åäö");
    EXPECT_EQ(client.ServerGet("empty.php", "a=1"), "");

    // Two recorded targets and two distinct client ports show that the connection is not reused
    // between the requests.
    ASSERT_EQ(server.targets.size(), 2u);
    EXPECT_EQ(server.targets[0], "/produktion/raviksql.php?a=V%C3%A4stra%20G%C3%B6taland&c=0,812&d=tkwjooqio");
    // One connection per request, closed after it; no cookies, no body, no compression asked for.
    EXPECT_EQ(server.remotePorts.size(), 2u);
    auto header = [&](const char* name) {
        const auto it = server.lastHeaders.find(name);
        return it == server.lastHeaders.end() ? std::string("-") : it->second;
    };
    EXPECT_EQ(header("Connection"), "close");
    EXPECT_EQ(header("Cookie"), "-");
    EXPECT_EQ(header("Accept-Encoding"), "-");
    EXPECT_TRUE(server.lastBody.empty());
}

TEST(ServerClient, AnErrorStatusComesBackAsTheStatusLine)
{
    RecordingServer server;
    const ServerClient client(server.base());
    // An error status is not raised as an exception; it is returned as the status-line text in
    // place of a body.
    EXPECT_EQ(client.ServerGet("missing.php", "a=1"), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(client.ServerGet("broken.php", "a=1"), "HTTP/1.1 500 Internal Server Error");
}

TEST(ServerClient, ARefusedConnectionRaisesAndLeavesTheDecimalSeparatorAlone)
{
    const std::string globalBefore = std::locale().name();
    const std::string pointBefore = std::localeconv()->decimal_point;
    // A port that FreeLoopbackPort reports has no listener, so the connection is refused at once.
    // The two-second bound below shows the client does not wait out its 5 s connect timeout.
    const ServerClient client("http://127.0.0.1:" + std::to_string(ravik::test::FreeLoopbackPort()) + "/produktion/");
    const auto start = std::chrono::steady_clock::now();
    try {
        client.ServerGet("raviksql.php", "a=14&c=0,812");
        FAIL() << "no error raised";
    } catch (const ServerError& e) {
        EXPECT_NE(std::string(e.what()).find("Kunde inte ansluta"), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The failed request must leave both the global C++ locale and the C decimal point as they
    // were before it.
    EXPECT_EQ(std::locale().name(), globalBefore);
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), pointBefore);
}

TEST(ServerClient, AServerThatNeverAnswersTimesOut)
{
    // The kernel accepts connections into the backlog of a socket nobody accepts from, so the
    // request is sent and then no answer ever comes.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // sin_port stays zero from value initialisation, so bind lets the kernel choose the port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(s, 4), 0);
    socklen_t len = sizeof a;
    // getsockname reads back the port the kernel assigned.
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);

    const ServerClient client("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/produktion/",
                              ServerTimeouts{std::chrono::milliseconds(500), std::chrono::milliseconds(300)});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(client.ServerGet("raviksql.php", "a=1"), ServerError);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound sits a little under the 300 ms timeout to allow for timer granularity; the
    // upper bound shows the wait ends well before the default timeouts would.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::seconds(3));
    close(s);
}
