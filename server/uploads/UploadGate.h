#pragma once

#include "uploads/RateLimiter.h"

#include <string_view>

namespace ravik::server {

/// The limits of uploads: per client address and per installation identity. A limit of 0 or
/// less lets everything through.
class UploadGate
{
public:
    explicit UploadGate(int perMinute) : m_enabled(perMinute > 0), m_addresses(perMinute), m_installations(perMinute) {}
    bool allow(std::string_view address, std::string_view identityA, std::string_view identityB);

private:
    bool m_enabled;
    RateLimiter m_addresses;
    RateLimiter m_installations;
};

} // namespace ravik::server
