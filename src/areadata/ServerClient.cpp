/*
 * Sends GET requests to the data server over HTTP with cpp-httplib. The constructor splits the
 * base address once into host, port and path, and it keeps any problem in m_addressError, which
 * ServerGet throws instead of connecting. ServerQuery builds query text and PercentEncodeUrl
 * escapes the whole target. ServerGet opens one httplib client per call and turns transport
 * failures into ServerError, with messages from failureText.
 */
#include "areadata/ServerClient.h"

#include "core/NumberFormat.h"

#include <httplib.h>

#include <cctype>
#include <charconv>

#ifndef RAVIK_DATASERVER_URL
#define RAVIK_DATASERVER_URL "http://127.0.0.1:8087/produktion/"
#endif

namespace ravik {

std::string DefaultDataServerBaseUrl()
{
    return RAVIK_DATASERVER_URL;
}

std::string PercentEncodeUrl(std::string_view url)
{
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size() + 16);
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes up to space and from DEL upward are escaped: a space becomes "%20" and "é" (UTF-8
        // C3 A9) becomes "%C3%A9"; a literal % becomes "%25".
        bool escape = c <= 0x20 || c >= 0x7F;
        switch (c) {
        case '*': case '<': case '>': case '#': case '%': case '"': case '{': case '}':
        case '|': case '\\': case '^': case '[': case ']': case '`':
            escape = true;
            break;
        default:
            break;
        }
        if (escape) {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

void ServerQuery::start(char name)
{
    // The separator goes only between pairs: adding a then b gives "a=1&b=2".
    if (!m_text.empty())
        m_text += '&';
    m_text += name;
    m_text += '=';
}

ServerQuery& ServerQuery::addInt(char name, std::int64_t value)
{
    start(name);
    m_text += std::to_string(value);
    return *this;
}

ServerQuery& ServerQuery::addReal(char name, double value)
{
    start(name);
    m_text += ServerReal(value);
    return *this;
}

ServerQuery& ServerQuery::addText(char name, std::string_view value)
{
    start(name);
    // Text is inserted as it is; escaping happens once, over the whole URL, in ServerGet.
    m_text += value;
    return *this;
}

ServerClient::ServerClient(std::string baseUrl, ServerTimeouts timeouts)
    : m_baseUrl(std::move(baseUrl)), m_timeouts(timeouts)
{
    // http://HOST[:PORT][/PATH]; HOST may be a bracketed IPv6 address.
    constexpr std::string_view Scheme = "http://";
    // The copy is needed because m_baseUrl may gain a slash below, and that append could move the
    // buffer the views would point into.
    const std::string given = m_baseUrl; // the views below point into this copy
    std::string_view rest = given;
    if (rest.size() < Scheme.size() || !std::equal(Scheme.begin(), Scheme.end(), rest.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        m_addressError = "Dataserverns adress måste börja med http://: " + m_baseUrl;
        return;
    }
    rest.remove_prefix(Scheme.size());
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    m_path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (m_path.back() != '/') {
        m_path += '/';
        m_baseUrl += '/';
    }
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            m_addressError = "Ogiltig adress till dataservern: " + m_baseUrl;
            return;
        }
        m_host = std::string(authority.substr(1, close - 1));
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                m_addressError = "Ogiltig adress till dataservern: " + m_baseUrl;
                return;
            }
            portText = authority.substr(close + 2);
        }
    } else {
        const std::size_t colon = authority.rfind(':');
        m_host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            portText = authority.substr(colon + 1);
    }
    if (!portText.empty()) {
        const auto [p, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), m_port);
        // The whole text must be digits within 1..65535, so "80x" or "0" records an error; the
        // empty-host check below overwrites any earlier message.
        if (ec != std::errc() || p != portText.data() + portText.size() || m_port < 1 || m_port > 65535)
            m_addressError = "Ogiltig port i dataserverns adress: " + m_baseUrl;
    }
    if (m_host.empty())
        m_addressError = "Värdnamn saknas i dataserverns adress: " + m_baseUrl;
}

namespace {

std::string failureText(httplib::Error e, const std::string& where, const ServerTimeouts& t)
{
    switch (e) {
    case httplib::Error::Connection:
    case httplib::Error::BindIPAddress:
        return "Kunde inte ansluta till dataservern " + where + ".";
    case httplib::Error::ConnectionTimeout:
        return "Dataservern " + where + " tog inte emot anslutningen inom "
               + std::to_string((t.connect.count() + 999) / 1000) + " s.";
    case httplib::Error::Read:
        return "Dataservern " + where + " svarade inte, eller anslutningen bröts.";
    case httplib::Error::Write:
        return "Förfrågan till dataservern " + where + " kunde inte skickas.";
    default:
        return "Förfrågan till dataservern " + where + " misslyckades (" + httplib::to_string(e) + ").";
    }
}

template <class Duration>
void splitDuration(Duration d, time_t& sec, time_t& usec)
{
    // 1500 ms becomes 1 s and 500000 µs, the pair that httplib's timeout setters take.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    sec = static_cast<time_t>(us / 1000000);
    usec = static_cast<time_t>(us % 1000000);
}

} // namespace

std::string ServerClient::ServerGet(std::string_view script, std::string_view query) const
{
    if (!m_addressError.empty())
        throw ServerError(m_addressError);

    std::string target = m_path;
    target += script;
    target += '?';
    target += query;
    const std::string path = PercentEncodeUrl(target);

    // A new client per request: one connection, closed after the answer.
    httplib::Client client(m_host, m_port);
    client.set_keep_alive(false);
    // The path is already encoded, so httplib's own URL encoding is off to avoid encoding it
    // twice; the read timeout below also bounds writes.
    client.set_url_encode(false);
    client.set_decompress(false);
    client.set_follow_location(false);
    time_t sec = 0, usec = 0;
    splitDuration(m_timeouts.connect, sec, usec);
    client.set_connection_timeout(sec, usec);
    splitDuration(m_timeouts.read, sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);

    const httplib::Result result = client.Get(path.c_str());
    if (!result)
        throw ServerError(failureText(result.error(), m_host + ":" + std::to_string(m_port), m_timeouts));
    const httplib::Response& response = *result;
    // Only a 2xx answer returns its body; any other status yields its status line, such as
    // "HTTP/1.1 404 Not Found", rather than an exception.
    if (response.status >= 200 && response.status < 300)
        return response.body;
    std::string statusLine = response.version + " " + std::to_string(response.status);
    if (!response.reason.empty())
        statusLine += " " + response.reason;
    return statusLine;
}

} // namespace ravik
