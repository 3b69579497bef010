#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ravik {

/// The data server address the program uses unless told otherwise; chosen when the program is
/// built (the CMake setting RAVIK_DATASERVER_URL), by default the bundled server on this machine.
std::string DefaultDataServerBaseUrl();

/// A request that got no answer: the connection could not be made or broke, the host is
/// unknown, the server did not answer in time, or the server address is not usable. The
/// message is Swedish; callers report the failure in their own words.
class ServerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// How long a request waits: for the connection, and for each read of the answer. A server
/// that accepts and never answers costs at most `read`; nothing waits for ever.
struct ServerTimeouts
{
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds read{30000};
};

/// Percent-encodes a whole URL as it is sent: a space, every byte of a letter outside ASCII
/// (the %XX escapes of its UTF-8 bytes), control characters and * < > # % " { } | \ ^ [ ] `
/// are escaped (upper-case hex); everything else, among it ? & = / , : and the letters and
/// digits, stays as it is. Control characters are escaped so that no value can break the
/// request line.
std::string PercentEncodeUrl(std::string_view url);

/// Builds the query of a request: name=value pairs joined by "&" in the order added. Integers
/// are plain decimal text (a sign only when negative); reals have three decimals and always a
/// decimal comma (0.812 gives "0,812"), whatever the user's locale.
class ServerQuery
{
public:
    ServerQuery& addInt(char name, std::int64_t value);
    ServerQuery& addReal(char name, double value);
    ServerQuery& addText(char name, std::string_view value);
    const std::string& text() const { return m_text; }

private:
    void start(char name);
    std::string m_text;
};

/// The one way the program talks to the data server: an HTTP GET of a script under the base
/// address, over a new connection for each request (no reuse, no cookies, no body).
class ServerClient
{
public:
    /// `baseUrl` is an http:// address ending in the folder of the scripts; a missing final
    /// slash is added. An unusable address makes every request fail with ServerError.
    explicit ServerClient(std::string baseUrl = DefaultDataServerBaseUrl(), ServerTimeouts timeouts = {});

    /// The base address the script names are appended to.
    const std::string& DataServerBaseUrl() const { return m_baseUrl; }
    const ServerTimeouts& timeouts() const { return m_timeouts; }

    /// Requests base address + `script` + "?" + `query`, the whole URL percent-encoded, and
    /// returns the answer's body (an empty answer as an empty text). An answer with a status
    /// other than 2xx returns its status line instead ("HTTP/1.1 404 Not Found"), so the
    /// caller simply finds no structure in it. Throws ServerError when no answer arrives.
    std::string ServerGet(std::string_view script, std::string_view query) const;

private:
    std::string m_baseUrl;
    ServerTimeouts m_timeouts;
    std::string m_host;
    int m_port = 80;
    std::string m_path;
    std::string m_addressError;
};

} // namespace ravik
