#pragma once

#include <microhttpd.h>

#include <optional>
#include <string>

namespace ravik::server {

/// The address a request's limits are counted for: the connection's peer, or with
/// `trustForwardedFor` the last address of X-Forwarded-For when the request has that header
/// (for a server behind a load balancer or proxy that sets it), normalised (NormalisedAddress).
/// Nothing when a trusted X-Forwarded-For does not end in an address: the request is refused.
std::optional<std::string> ClientAddress(MHD_Connection* connection, bool trustForwardedFor);

} // namespace ravik::server
