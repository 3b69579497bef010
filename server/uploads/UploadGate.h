#pragma once

#include "uploads/RateLimiter.h"

#include <string_view>

namespace ravik::server {

class UploadCounts;

/// The limits of uploads: `perMinute` per installation identity, and AddressShare times as many
/// per client address and per network of addresses (its /24 or /64: one client may hold many
/// addresses of one network, and an office behind one address holds many installations). A limit
/// of 0 or less lets everything through. Counted in this process (a bucket per key that refills evenly,
/// for SQLite: one server per file), or in the database (PostgreSQL: every server of the
/// database counts in one table, `perMinute` per calendar minute, so N servers allow what one
/// allows).
class UploadGate
{
public:
    /// How many times an installation's uploads an address, and a network, may send.
    static constexpr int AddressShare = 4;

    explicit UploadGate(int perMinute, bool countInDatabase = false)
        : m_perMinute(perMinute), m_inDatabase(countInDatabase), m_addresses(perMinute * AddressShare),
          m_networks(perMinute * AddressShare), m_installations(perMinute)
    {
    }
    /// Takes one upload of the client; `counts` is the database connection of the request.
    bool allow(std::string_view address, std::string_view identityA, std::string_view identityB, UploadCounts& counts);

private:
    int m_perMinute;
    bool m_inDatabase;
    RateLimiter m_addresses;
    RateLimiter m_networks;
    RateLimiter m_installations;
};

} // namespace ravik::server
