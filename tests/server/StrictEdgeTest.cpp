// Requests a proxy in front of the server could read otherwise than the server: refused with 400
// and a reason, never answered 200 and never left without an answer (label server-attack).
#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace ravik::server::test {

TEST(Attacks, AmbiguousRequestHeadsAndPathsAreRefusedWith400)
{
    RunningServer server(SeedDataDir());
    const std::string list = "/produktion/ravikAFOsql.php?a=14&b=d&c=d&d=tkwjooqio";
    const std::string end = "Connection: close\r\n\r\n";
    const std::string nul(1, '\0');
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "&x" + std::to_string(i) + "=1";
    std::string tiny; // as many arguments as fit in the request line
    for (int i = 0; i < 7000; ++i)
        tiny += "&a";
    const struct
    {
        const char* what;
        std::string request;
    } refused[] = {
        {"two Content-Length", "GET " + list + " HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\nContent-Length: 40\r\n" + end},
        {"space before colon", "GET " + list + " HTTP/1.1\r\nHost : a\r\n" + end},
        {"space before colon (other field)", "GET " + list + " HTTP/1.1\r\nHost: a\r\nX-Y : z\r\n" + end},
        {"no Host", "GET " + list + " HTTP/1.1\r\n" + end},
        {"two Host", "GET " + list + " HTTP/1.1\r\nHost: a\r\nHost: b\r\n" + end},
        {"encoded slash", "GET /produktion%2Fravikaafosql.php?a=14 HTTP/1.1\r\nHost: a\r\n" + end},
        {"encoded slash, lower case", "GET /produktion%2fraviksql.php?a=14 HTTP/1.1\r\nHost: a\r\n" + end},
        {"encoded dot", "GET /produktion/ravikAFOsql%2Ephp?a=14 HTTP/1.1\r\nHost: a\r\n" + end},
        {"300 parameters", "GET " + list + many + " HTTP/1.1\r\nHost: a\r\n" + end},
        {"7000 parameters of two bytes", "GET " + list + tiny + " HTTP/1.1\r\nHost: a\r\n" + end},
        {"NUL in a value", "GET " + list + " HTTP/1.1\r\nHost: a\r\nX-A: b" + nul + "c\r\n" + end},
        {"NUL in Host", "GET " + list + " HTTP/1.1\r\nHost: a" + nul + "b\r\n" + end},
        {"NULs in the last field", "GET " + list + " HTTP/1.1\r\nHost: a\r\nConnection: close" + nul + nul + "x\r\n\r\n"},
        {"NUL in a bare-LF head", "GET " + list + " HTTP/1.1\nHost: a\nConnection: close" + nul + "x\n\n"},
        {"NUL in the target", "GET " + list + nul + "x HTTP/1.1\r\nHost: a\r\n" + end},
        {"folded field", "GET " + list + " HTTP/1.1\r\nHost: a\r\nX-A: b\r\n c\r\n" + end},
        {"65 parameters", "GET " + list + many.substr(0, many.find("&x61=")) + " HTTP/1.1\r\nHost: a\r\n" + end},
    };
    for (const auto& r : refused) {
        const std::string answer = RawExchange(server.port(), r.request);
        EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << r.what << ": " << answer.substr(0, 60);
    }
    // The same requests made properly are answered.
    for (const std::string& ok : {"GET " + list + " HTTP/1.1\r\nHost: a\r\n" + end,
                                  "GET " + list + " HTTP/1.0\r\n" + end,
                                  "GET " + list + " HTTP/1.1\r\nHost: a \t\r\nX-A:\r\nConnection: close\r\nX-B:\r\n\r\n",
                                  "GET " + list + " HTTP/1.1\nHost: a\nConnection: close\n\n",
                                  "GET " + list + many.substr(0, many.find("&x60=")) + " HTTP/1.1\r\nHost: a\r\n" + end,
                                  "GET /produktion/ravikAFOsql.php?a=14&b=" + std::string(15000, 'p')
                                      + "&c=d&d=tkwjooqio" + many.substr(0, many.find("&x60=")) + " HTTP/1.1\r\nHost: a\r\n"
                                      + end})
        EXPECT_EQ(RawExchange(server.port(), ok).rfind("HTTP/1.1 200", 0), 0u) << ok.substr(0, 60);
}

} // namespace ravik::server::test
