#include "uploads/UploadGate.h"

#include "store/UploadCounts.h"
#include "text/NetworkAddress.h"

#include <ctime>
#include <string>

namespace ravik::server {

bool UploadGate::allow(std::string_view address, std::string_view identityA, std::string_view identityB,
                       UploadCounts& counts)
{
    if (m_perMinute <= 0)
        return true;
    // The two texts joined by a byte neither may hold (they have no control characters).
    const std::string installation = std::string(identityA) + '\x1F' + std::string(identityB);
    const std::string network = SharedNetworkOf(std::string(address));
    // The network first: a flood from many addresses is refused by it, at the cost of one count
    // (one upsert on PostgreSQL) per request.
    if (!m_inDatabase)
        return m_networks.allow(network) && m_addresses.allow(address) && m_installations.allow(installation);
    // The servers' clocks agree on the minute (they keep time by NTP).
    const std::int64_t minute = static_cast<std::int64_t>(std::time(nullptr)) / 60;
    const std::int64_t shared = static_cast<std::int64_t>(m_perMinute) * AddressShare;
    return counts.count("n\x1F" + network, minute) <= shared
           && counts.count("a\x1F" + std::string(address), minute) <= shared
           && counts.count("i\x1F" + installation, minute) <= m_perMinute;
}

} // namespace ravik::server
