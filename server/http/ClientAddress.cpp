#include "http/ClientAddress.h"

#include "text/NetworkAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string_view>

namespace ravik::server {

namespace {

std::string addressText(const sockaddr* a)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (a && a->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
    else if (a && a->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
    return text;
}

} // namespace

std::optional<std::string> ClientAddress(MHD_Connection* connection, bool trustForwardedFor)
{
    if (trustForwardedFor) {
        if (const char* forwarded = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Forwarded-For")) {
            const std::string_view list(forwarded);
            const std::size_t comma = list.rfind(',');
            // The balancer appends the address it saw: the last entry, in one written form
            // whatever port or notation it carries, so that a limit or ban on it holds.
            return NormalisedAddress(comma == std::string_view::npos ? list : list.substr(comma + 1));
        }
    }
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    const std::string peer = info ? addressText(info->client_addr) : std::string();
    // A peer on an IPv6 socket may be an IPv4 client in mapped form.
    return NormalisedAddress(peer).value_or(peer);
}

} // namespace ravik::server
