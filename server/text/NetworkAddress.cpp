/*
 * Parses client address texts and CIDR networks into a Network, which holds the address bytes and
 * a prefix length, and writes them back through inet_ntop. parseBare reads one address and turns
 * an IPv4-mapped IPv6 address into IPv4. NormalisedAddress goes through parseWithPort, which can
 * strip a port. ParseNetwork reads a "/N" suffix and clears the bits beyond it with clearBeyond.
 * SharedNetworkOf widens a single address to its /24 or /64 in the same way.
 */
#include "text/NetworkAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace ravik::server {

namespace {

// The first twelve bytes of an IPv4-mapped IPv6 address; parseBare compares against them.
constexpr std::array<std::uint8_t, 12> MappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

// Only spaces and tabs are trimmed; any other whitespace stays and makes parsing fail.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool isPort(std::string_view s)
{
    unsigned port = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), port);
    // The port must be one to five digits with every character consumed and a value of at most
    // 65535: "00080" passes as 80, while "" and "+5" fail.
    return !s.empty() && s.size() <= 5 && ec == std::errc() && p == s.data() + s.size() && port <= 65535;
}

// An address without port or prefix; the IPv4-mapped IPv6 addresses as IPv4.
std::optional<Network> parseBare(std::string_view s)
{
    // inet_pton needs a NUL-terminated text, so the text is copied into a zero-filled buffer; a
    // text that leaves no room for the terminator is refused first.
    if (s.empty() || s.size() >= INET6_ADDRSTRLEN)
        return std::nullopt;
    char text[INET6_ADDRSTRLEN] = {};
    std::memcpy(text, s.data(), s.size());
    Network n;
    if (s.find(':') == std::string_view::npos) {
        if (inet_pton(AF_INET, text, n.bytes.data()) != 1)
            return std::nullopt;
        n.prefix = 32;
        return n;
    }
    if (inet_pton(AF_INET6, text, n.bytes.data()) != 1)
        return std::nullopt;
    if (std::equal(MappedPrefix.begin(), MappedPrefix.end(), n.bytes.begin())) {
        std::copy(n.bytes.begin() + 12, n.bytes.end(), n.bytes.begin());
        std::fill(n.bytes.begin() + 4, n.bytes.end(), 0);
        n.prefix = 32;
        return n;
    }
    n.v6 = true;
    n.prefix = 128;
    return n;
}

// An address that may carry a port: "a.b.c.d:port" or "[v6]:port" (a bare IPv6 address has
// colons of its own and no port).
std::optional<Network> parseWithPort(std::string_view s)
{
    if (!s.empty() && s.front() == '[') {
        const std::size_t close = s.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view rest = s.substr(close + 1);
        // After "]" there must be either nothing or ":" and a valid port, so "[::1]x" and "[::1]:"
        // are refused.
        if (!rest.empty() && (rest.front() != ':' || !isPort(rest.substr(1))))
            return std::nullopt;
        const std::string_view inner = s.substr(1, close - 1);
        if (inner.find(':') == std::string_view::npos)
            return std::nullopt;
        return parseBare(inner);
    }
    const std::size_t colon = s.find(':');
    // Exactly one colon is read as IPv4 with a port; two or more go whole to parseBare as IPv6.
    if (colon != std::string_view::npos && s.find(':', colon + 1) == std::string_view::npos) {
        if (!isPort(s.substr(colon + 1)))
            return std::nullopt;
        return parseBare(s.substr(0, colon));
    }
    return parseBare(s);
}

void clearBeyond(Network& n)
{
    const int bits = n.v6 ? 128 : 32;
    for (int bit = n.prefix; bit < bits; ++bit)
        n.bytes[static_cast<std::size_t>(bit / 8)] &= static_cast<std::uint8_t>(~(0x80u >> (bit % 8)));
}

} // namespace

std::string Network::text() const
{
    char out[INET6_ADDRSTRLEN] = {};
    inet_ntop(v6 ? AF_INET6 : AF_INET, bytes.data(), out, sizeof out);
    return single() ? std::string(out) : std::string(out) + "/" + std::to_string(prefix);
}

bool Network::contains(const Network& other) const
{
    // Another family, or a wider network, cannot lie inside; after that only the first `prefix`
    // bits are compared, so a /0 contains every address of its family.
    if (other.v6 != v6 || other.prefix < prefix)
        return false;
    for (int bit = 0; bit < prefix; ++bit) {
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
        const auto byte = static_cast<std::size_t>(bit / 8);
        if ((bytes[byte] & mask) != (other.bytes[byte] & mask))
            return false;
    }
    return true;
}

std::optional<std::string> NormalisedAddress(std::string_view text)
{
    const std::optional<Network> n = parseWithPort(trimmed(text));
    return n ? std::optional(n->text()) : std::nullopt;
}

std::optional<Network> ParseNetwork(std::string_view text)
{
    text = trimmed(text);
    const std::size_t slash = text.find('/');
    // Without a slash this is a single address at 32 or 128 bits; a port is not accepted here.
    if (slash == std::string_view::npos)
        return parseBare(text);
    std::optional<Network> n = parseBare(text.substr(0, slash));
    const std::string_view length = text.substr(slash + 1);
    int prefix = -1;
    const auto [p, ec] = std::from_chars(length.data(), length.data() + length.size(), prefix);
    if (!n || length.empty() || length.size() > 3 || ec != std::errc() || p != length.data() + length.size())
        return std::nullopt;
    // A mapped network ::ffff:a.b.c.d/N counts its prefix over the IPv6 bits.
    const bool mapped = !n->v6 && text.find(':') != std::string_view::npos;
    if (mapped)
        prefix -= 96;
    if (prefix < 0 || prefix > (n->v6 ? 128 : 32))
        return std::nullopt;
    n->prefix = prefix;
    clearBeyond(*n);
    return n;
}

std::string SharedNetworkOf(const std::string& address)
{
    std::optional<Network> n = ParseNetwork(address);
    // A network, or text that does not parse, is returned unchanged and counts as a share of its
    // own.
    if (!n || !n->single())
        return address;
    n->prefix = n->v6 ? 64 : 24;
    clearBeyond(*n);
    return n->text();
}

bool IsInstallationIdentity(std::string_view text)
{
    // Upper-case hexadecimal digits are refused.
    return text.size() == 16
           && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace ravik::server
