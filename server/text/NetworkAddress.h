#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ravik::server {

/// An IPv4 or IPv6 network: its address with the bits beyond the prefix cleared, and the prefix
/// length (32 or 128 for a single address). IPv4 addresses mapped into IPv6 (::ffff:a.b.c.d)
/// are IPv4.
struct Network
{
    bool v6 = false;
    std::array<std::uint8_t, 16> bytes{}; ///< IPv4 in the first four
    int prefix = 0;

    /// Whether it is one address rather than a wider network.
    bool single() const { return prefix == (v6 ? 128 : 32); }
    /// "10.0.0.0/24", "2001:db8::/64", or the bare address of a single one.
    std::string text() const;
    /// Whether `other` (an address or a narrower network) lies within this one.
    bool contains(const Network& other) const;
};

/// The one written form of a client address: "10.0.0.77", "2001:db8::1". A port is stripped
/// ("10.0.0.77:5", "[2001:db8::1]:5"), an IPv4-mapped IPv6 address becomes IPv4, and IPv6 is
/// written as inet_ntop writes it (lower case, zeros compressed). Nothing for anything else
/// (a name, an empty text, a second port).
std::optional<std::string> NormalisedAddress(std::string_view text);

/// An address (normalised as above, without a port) or a network in CIDR form ("10.0.0.0/24");
/// the bits beyond the prefix may be set and are cleared. Nothing for anything else.
std::optional<Network> ParseNetwork(std::string_view text);

/// The network an address counts in for the queues' fair shares: its /24 (IPv4) or /64 (IPv6).
/// The address itself when it is not one.
std::string SharedNetworkOf(const std::string& address);

/// Whether `text` is an installation's identity as the program makes it: exactly 16 lower-case
/// hexadecimal digits.
bool IsInstallationIdentity(std::string_view text);

} // namespace ravik::server
