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
    if (!m_inDatabase)
        return m_installations.allow(installation) && m_addresses.allow(address) && m_networks.allow(network);
    // The servers' clocks agree on the minute (they keep time by NTP).
    const std::int64_t minute = static_cast<std::int64_t>(std::time(nullptr)) / 60;
    const std::int64_t shared = static_cast<std::int64_t>(m_perMinute) * AddressShare;
    return counts.count("i\x1F" + installation, minute) <= m_perMinute
           && counts.count("a\x1F" + std::string(address), minute) <= shared
           && counts.count("n\x1F" + network, minute) <= shared;
}

} // namespace ravik::server
