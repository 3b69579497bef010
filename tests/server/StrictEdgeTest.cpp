// Requests a proxy in front of the server could read otherwise than the server, and the other
// refused heads: each answered with exactly one answer and a reason, never 200 and never left
// without an answer (label server-attack).
#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace ravik::server::test {

namespace {

// Reads an answer as a strict client does: one status line, header fields each with a name
// without white space, exactly one Content-Length, the empty line, as many bytes of body as it
// says, and then nothing (the connection closed). Returns the status, or -1 with why.
int strictStatus(const std::string& answer, std::string& why)
{
    // The head ends at the first blank line. At least 13 bytes are needed so that positions 9 to
    // 12 exist: in "HTTP/1.1 400 Bad" the digits sit at 9 to 11 and the space at 12.
    const std::size_t headEnd = answer.find("\r\n\r\n");
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos || answer.size() < 13
        || !std::isdigit(static_cast<unsigned char>(answer[9])) || answer[12] != ' ') {
        why = "no status line";
        return -1;
    }
    // -1 means no Content-Length has been seen yet, and the check after the loop refuses an answer
    // that never sets it.
    long length = -1;
    // Starts after the status line's CRLF. The bound headEnd + 2 makes the field that ends where
    // the blank line begins the last one read. With no fields at all, the start already equals
    // headEnd + 2 and the loop does not run.
    for (std::size_t line = answer.find("\r\n") + 2; line < headEnd + 2;) {
        const std::size_t end = answer.find("\r\n", line);
        const std::string field = answer.substr(line, end - line);
        const std::size_t colon = field.find(':');
        // find_first_of gives npos when there is no blank, and npos is never below colon, so only
        // a space or tab inside the name fails.
        if (colon == std::string::npos || colon == 0 || field.find_first_of(" \t") < colon) {
            why = "malformed field: " + field;
            return -1;
        }
        // The name is matched exactly and with case, so "content-length" is not counted as a
        // second one.
        if (field.compare(0, colon, "Content-Length") == 0) {
            if (length >= 0) {
                why = "two Content-Length";
                return -1;
            }
            // std::stol skips the blanks after the colon.
            length = std::stol(field.substr(colon + 1));
        }
        line = end + 2;
    }
    // The body must be exactly the stated length after the four-byte blank line: with headEnd 60
    // and a length of 20 the answer must be 84 bytes. Any second answer appended makes it longer
    // and fails.
    if (length < 0 || answer.size() != headEnd + 4 + static_cast<std::size_t>(length)) {
        why = "the body is not Content-Length long, or more follows: " + answer;
        return -1;
    }
    return std::stoi(answer.substr(9, 3));
}

} // namespace

TEST(Attacks, EveryRefusedHeadIsAnsweredWithExactlyOneAnswer)
{
    RunningServer server(SeedDataDir());
    // The page that most cases ask for; its query carries four parameters.
    const std::string list = "/produktion/ravikAFOsql.php?a=14&b=d&c=d&d=tkwjooqio";
    const std::string end = "Connection: close\r\n\r\n";
    const std::string nul(1, '\0');
    // Holds 300 pairs "&x0=1" to "&x299=1". Cutting before "&x61=" keeps 61 of them, 65 parameters
    // with the page's four, which is refused. Cutting before "&x60=" keeps 60, giving 64, which
    // the second loop expects to be answered with 200.
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "&x" + std::to_string(i) + "=1";
    // 7000 empty arguments make 14000 bytes, under the 17000-byte target that the case of too long
    // a request line uses.
    std::string tiny; // as many arguments as fit in the request line
    for (int i = 0; i < 7000; ++i)
        tiny += "&a";
    // A GET of the page with the given text as its Content-Length and the connection closed.
    const auto withLength = [&](const std::string& value) {
        return "GET " + list + " HTTP/1.1\r\nHost: a\r\nContent-Length: " + value + "\r\n" + end;
    };
    // Cases that give only a name and a request expect the default 400.
    const struct
    {
        const char* what;
        std::string request;
        int status = 400;
    } refused[] = {
        {"Content-Length abc", withLength("abc")},
        {"Content-Length -1", withLength("-1")},
        {"Content-Length +5", withLength("+5")},
        {"Content-Length 0x10", withLength("0x10")},
        {"Content-Length empty", withLength("")},
        {"Content-Length 1 2", withLength("1 2")},
        {"Content-Length beyond 64 bits", withLength("99999999999999999999999"), 413},
        {"Content-Length 2^64 - 1", withLength("18446744073709551615"), 413},
        {"a body", withLength("5"), 413},
        {"Transfer-Encoding", "GET " + list + " HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n" + end, 413},
        {"POST", "POST " + list + " HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n" + end, 405},
        {"request line too long", "GET /" + std::string(17000, 'a') + " HTTP/1.1\r\nHost: a\r\n" + end, 414},
        {"head too large", "GET " + list + " HTTP/1.1\r\nHost: a\r\nX-A: " + std::string(16400, 'b') + "\r\n" + end, 431},
        {"no such page", "GET /produktion/nosuch/x.php HTTP/1.1\r\nHost: a\r\n" + end, 404},
        {"an upload by HEAD", "HEAD /produktion/hr2sql.php?a=x HTTP/1.1\r\nHost: a\r\n" + end, 405},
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
        std::string why;
        const int status = strictStatus(answer, why);
        // The answer to HEAD carries a Content-Length without a body, so strictStatus would refuse
        // it. Here it is only required to begin with 405 and to hold no second status line after
        // its first byte.
        if (std::string(r.what) == "an upload by HEAD") {
            // HEAD's answer has the head alone, without the body its Content-Length gives.
            EXPECT_EQ(answer.rfind("HTTP/1.1 405", 0), 0u) << answer;
            EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << answer;
            continue;
        }
        // The failure message carries the strict reader's reason and the first 80 bytes of the
        // answer.
        EXPECT_EQ(status, r.status) << r.what << ": " << why << answer.substr(0, 80);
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
