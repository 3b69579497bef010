// The options of ravik-dataserver that depend on each other.
#include "commands/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravik::server {

// Each case parses its arguments and compares the resulting per-address limit. Listening on
// loopback, trusting one forwarding proxy, or giving 0 yields 0; other listen addresses get
// SafeConnectionsPerAddress; an explicit value is kept.
TEST(CommandLine, OneAddressIsLimitedByDefaultOnlyWhenClientsReachTheServerDirectly)
{
    const struct
    {
        std::vector<std::string> args;
        int perAddress;
    } cases[] = {
        {{}, 0},                                                     // loopback
        {{"--listen", "127.0.0.1"}, 0},
        {{"--listen", "::1"}, 0},
        {{"--listen", "0.0.0.0"}, SafeConnectionsPerAddress},
        {{"--listen", "::"}, SafeConnectionsPerAddress},
        {{"--listen", "192.0.2.10"}, SafeConnectionsPerAddress},
        {{"--listen", "0.0.0.0", "--trust-forwarded-for", "1"}, 0}, // behind a proxy
        {{"--listen", "0.0.0.0", "--trust-forwarded-for", "0"}, SafeConnectionsPerAddress},
        {{"--listen", "0.0.0.0", "--max-connections-per-address", "0"}, 0}, // said so
        {{"--max-connections-per-address", "12"}, 12},
    };
    for (const auto& c : cases) {
        CommandLine commandLine;
        EXPECT_EQ(ParseCommandLine(c.args, commandLine), std::nullopt);
        // The failure message names the last argument, or "-" for the empty case, so a failing
        // case can be told apart.
        EXPECT_EQ(commandLine.server.maxConnectionsPerAddress, c.perAddress)
            << (c.args.empty() ? std::string("-") : c.args.back());
    }
}

} // namespace ravik::server
