/*
 * Builds the two things a calibration upload sends: an installation identity and the query text.
 * LocalInstallationIdentity pairs the login name, cut to nine characters, with a 16-digit hex
 * FNV-1a hash of the machine identity. CalibrationUploadQuery puts that pair first among the
 * lettered fields of a ServerQuery, followed by the fit, capacity, density, area key, trend,
 * mortality, spread and years.
 */
#include "areadata/CalibrationUpload.h"

#include "areadata/ServerClient.h"
#include "core/Rounding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <pwd.h>
#include <unistd.h>

namespace ravik {

namespace {

constexpr std::string_view ClientKey = "tkwjooqio";

// Falls back from the USER variable to the password entry of the user id, then to a fixed name, so
// the login name is never empty.
std::string loginName()
{
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    if (const passwd* p = getpwuid(getuid()); p && p->pw_name && *p->pw_name)
        return p->pw_name;
    return "ravik";
}

// Uses the first line of the machine-id file, then the host name, then a fixed text. gethostname
// is given one byte less than the zeroed buffer, so the host name always ends in a zero.
std::string machineIdentity()
{
    std::ifstream in("/etc/machine-id");
    std::string id;
    if (in && std::getline(in, id) && !id.empty())
        return id;
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        return host;
    return "okänd";
}

// FNV-1a, 64 bits: a stable hash, so the machine identity is not sent as it is.
std::uint64_t fnv1a(std::string_view s)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The first `n` characters of a UTF-8 text (a name may hold letters outside ASCII).
std::string firstCharacters(const std::string& s, std::size_t n)
{
    std::size_t i = 0, count = 0;
    while (i < s.size() && count < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Steps forward by the length the lead byte gives; the min keeps a sequence cut off at the
        // end within the string.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    return s.substr(0, std::min(i, s.size()));
}

} // namespace

InstallationIdentity LocalInstallationIdentity()
{
    char hex[17] = {};
    // Sixteen hex digits plus the terminating zero fill the 17-byte buffer exactly.
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(fnv1a("ravik:" + machineIdentity())));
    return {firstCharacters(loginName(), 9), hex};
}

std::string CalibrationUploadQuery(const CalibrationUploadValues& v)
{
    ServerQuery q;
    q.addText('a', v.identity.first).addText('b', v.identity.second).addReal('c', v.fit);
    q.addInt('d', Round(v.huntStartCapacity));
    // When the fit is 0, the density is sent as the text "0" instead of a formatted real.
    if (v.fit == 0)
        q.addText('e', "0");
    else
        q.addReal('e', v.huntStartTargetDensity);
    // The area key is county code · 100 + area number, computed in 64 bits and followed by the
    // start-year text; county 14 and area 3 give "1403", then the year.
    q.addText('f', std::to_string(std::int64_t{v.countyCode} * 100 + v.areaNumber) + v.startYear);
    q.addText('g', ClientKey);
    q.addReal('h', v.capacityTrend);
    q.addInt('i', v.mortality.calf).addInt('j', v.mortality.bull).addInt('k', v.mortality.cow);
    q.addReal('l', v.densitySpread);
    q.addInt('m', v.years);
    return q.text();
}

} // namespace ravik
