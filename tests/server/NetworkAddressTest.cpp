// Client addresses and networks in one written form, so that limits and bans hold whatever form
// a client or an official uses.
#include "text/NetworkAddress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ravik::server::test {

// Each case pairs an input with the one form NormalisedAddress must give, or none when the text is
// refused. Blanks around it and a port are dropped, an IPv4-mapped IPv6 address becomes plain
// IPv4, and IPv6 comes back in lower case with zero runs compressed. A leading zero, a zone, a
// prefix, an empty or out-of-range port, a second colon, a missing bracket, trailing text, or
// brackets around IPv4 all give none.
TEST(NetworkAddress, AnAddressHasOneWrittenFormAndAnythingElseIsNone)
{
    const struct
    {
        const char* text;
        std::optional<std::string> normalised;
    } cases[] = {
        {"10.0.0.77", "10.0.0.77"},
        {" 10.0.0.77\t", "10.0.0.77"},
        {"10.0.0.77:5", "10.0.0.77"},
        {"::ffff:10.0.0.77", "10.0.0.77"},
        {"[::ffff:10.0.0.77]:80", "10.0.0.77"},
        {"::FFFF:0a00:004d", "10.0.0.77"},
        {"2001:0DB8:0000:0000::0001", "2001:db8::1"},
        {"[2001:db8::1]", "2001:db8::1"},
        {"[2001:db8::1]:443", "2001:db8::1"},
        {"::1", "::1"},
        {"evil", std::nullopt},
        {"", std::nullopt},
        {"10.0.0.77:", std::nullopt},
        {"10.0.0.77:65536", std::nullopt},
        {"10.0.0.77:5:6", std::nullopt},
        {"010.0.0.77", std::nullopt}, // octal to some readers
        {"10.0.77", std::nullopt},
        {"10.0.0.256", std::nullopt},
        {"[10.0.0.77]:80", std::nullopt},
        {"[2001:db8::1", std::nullopt},
        {"[2001:db8::1]x", std::nullopt},
        {"2001:db8::1%eth0", std::nullopt},
        {"10.0.0.0/24", std::nullopt},
    };
    // The input is printed in quotes so that a case differing only in blanks is visible in a
    // failure.
    for (const auto& c : cases)
        EXPECT_EQ(NormalisedAddress(c.text), c.normalised) << "'" << c.text << "'";
}

TEST(NetworkAddress, NetworksHoldTheirAddressesInEveryForm)
{
    const struct
    {
        const char* network;
        const char* address;
        bool holds;
    } cases[] = {
        {"10.0.0.0/24", "10.0.0.255", true},
        {"10.0.0.0/24", "10.0.1.0", false},
        {"10.0.0.77/24", "10.0.0.1", true}, // the host bits are cleared
        {"10.9.0.0/16", "::ffff:10.9.200.1", true},
        {"::ffff:10.9.0.0/112", "10.9.3.4", true},
        {"0.0.0.0/0", "192.0.2.1", true},
        {"0.0.0.0/0", "2001:db8::1", false},
        {"2001:DB8::/64", "2001:db8:0:0:ffff::1", true},
        {"2001:db8::/64", "2001:db8:0:1::1", false},
        {"10.0.0.77", "10.0.0.77", true},
        {"10.0.0.77", "10.0.0.78", false},
    };
    for (const auto& c : cases) {
        const std::optional<Network> network = ParseNetwork(c.network);
        // The unchecked dereference relies on every address in the table being one
        // NormalisedAddress accepts.
        const std::optional<Network> address = ParseNetwork(*NormalisedAddress(c.address));
        ASSERT_TRUE(network && address) << c.network << " " << c.address;
        EXPECT_EQ(network->contains(*address), c.holds) << c.network << " " << c.address;
    }
    EXPECT_EQ(ParseNetwork("10.0.0.77/24")->text(), "10.0.0.0/24");
    EXPECT_EQ(ParseNetwork("2001:DB8:0:0:1::/64")->text(), "2001:db8::/64");
    // A prefix wider than the family allows (33 for IPv4, 129 for IPv6), an empty, negative or
    // trailing-junk prefix, or a non-address before the slash gives no network.
    for (const char* bad : {"10.0.0.0/33", "10.0.0.0/", "10.0.0.0/-1", "10.0.0.0/1x", "2001:db8::/129", "evil/8"})
        EXPECT_FALSE(ParseNetwork(bad)) << bad;
    // The networks the queues share out: a /24 and a /64.
    EXPECT_EQ(SharedNetworkOf("10.0.3.77"), "10.0.3.0/24");
    // IPv6 keeps the first four groups, and the zero groups after them compress to ::.
    EXPECT_EQ(SharedNetworkOf("2001:db8:0:7:1:2:3:4"), "2001:db8:0:7::/64");
}

TEST(NetworkAddress, AnInstallationIsSixteenLowerCaseHexDigits)
{
    // Exactly sixteen characters, each 0-9 or a-f; upper case, fifteen or seventeen characters, a
    // non-hex letter, an empty string and a leading blank are all refused.
    EXPECT_TRUE(IsInstallationIdentity("0123456789abcdef"));
    for (const char* bad : {"0123456789ABCDEF", "0123456789abcde", "0123456789abcdef0", "0123456789abcdeg", "",
                            " 123456789abcdef"})
        EXPECT_FALSE(IsInstallationIdentity(bad)) << bad;
}

} // namespace ravik::server::test
