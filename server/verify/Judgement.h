#pragma once

#include "verify/ReplayVerifier.h"

#include <optional>
#include <string>

namespace ravik::server {

/// How far a claimed fit may lie above the server's own before the upload is refused: the
/// replay is the program's, so an honest upload claims the server's fit to within rounding.
constexpr double MaxClaimAboveServerFit = 0.1;

/// The server's verdict on an upload: verified (served, ranked by the server's fit) or refused
/// with a one-line Swedish reason.
struct Judgement
{
    bool verified = false;
    std::optional<double> serverFit;
    std::string reason;
};

Judgement Judge(double claimedFit, const ReplayedFit& replayed);

} // namespace ravik::server
