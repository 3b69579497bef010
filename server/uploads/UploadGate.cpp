#include "uploads/UploadGate.h"

#include <string>

namespace ravik::server {

bool UploadGate::allow(std::string_view address, std::string_view identityA, std::string_view identityB)
{
    if (!m_enabled)
        return true;
    if (!m_addresses.allow(address))
        return false;
    // The two texts joined by a byte neither may hold (they have no control characters).
    return m_installations.allow(std::string(identityA) + '\x1F' + std::string(identityB));
}

} // namespace ravik::server
