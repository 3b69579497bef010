#pragma once

#include <string>
#include <string_view>

#include "areadata/ServerFetch.h"

namespace ravik {

inline constexpr std::string_view CalibrationUploadScript = "hr2sql.php";
/// The server's answer to an upload it kept.
inline constexpr std::string_view CalibrationUploadAccepted = "Registrerat";

/// The two identity texts an installation sends with its uploads (at most 9 and 17 characters).
struct InstallationIdentity
{
    std::string first;
    std::string second;
};

/// The identity of this installation on Linux: the login name (at most 9 characters, "ravik"
/// when none is known) and 16 hexadecimal digits of a hash of the machine's identity
/// (/etc/machine-id, or the host name when it cannot be read). The machine identity itself never
/// leaves the computer; the hash is stable across sessions, so the server can tell installations
/// apart.
InstallationIdentity LocalInstallationIdentity();

/// The values of one upload, in the order they are sent.
struct CalibrationUploadValues
{
    InstallationIdentity identity;          // a, b
    double fit = 0;                         // c
    double huntStartCapacity = 0;           // d, rounded
    double huntStartTargetDensity = 0;      // e ("0" when the fit is exactly 0)
    int countyCode = 0, areaNumber = 0;     // f: county × 100 + area ...
    std::string startYear;                  // ... followed by the start year as listed
    double capacityTrend = 0;               // h
    MortalitySettings mortality;            // i, j, k
    double densitySpread = 0.2;             // l
    int years = 0;                          // m
};

/// The query of an upload: a=… to m=… joined by "&", reals with three decimals and a comma.
std::string CalibrationUploadQuery(const CalibrationUploadValues& v);

} // namespace ravik
