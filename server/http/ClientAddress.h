#pragma once

#include <microhttpd.h>

#include <string>

namespace ravik::server {

/// The address a request's limits are counted for: the connection's peer, or with
/// `trustForwardedFor` the last address of X-Forwarded-For when the request has that header
/// (for a server behind a load balancer or proxy that sets it). Empty when neither is known.
std::string ClientAddress(MHD_Connection* connection, bool trustForwardedFor);

} // namespace ravik::server
