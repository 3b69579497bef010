#pragma once

#include "store/AreaStore.h"
#include "uploads/UploadGate.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ravik::server {

class VerificationQueue;

/// The constant the program sends with every request.
constexpr std::string_view ClientKey = "tkwjooqio";
/// The answer to an accepted upload.
constexpr std::string_view UploadAccepted = "Registrerat";
/// The answer when no calibration is stored; its first field is deliberately not "R2".
constexpr std::string_view NoCalibration = "Ingen kalibrering";
/// How many calibrations are kept per area, start year and mortality settings: this many of the
/// best and this many of the latest.
constexpr int KeptCalibrations = 5;

/// The decoded query of a request, in any order; a name may occur more than once.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

/// An answer: the HTTP status and the body. Refusals carry a one-line Swedish reason.
struct ScriptReply
{
    int status = 200;
    std::string body;
    /// The upload queued for the server's replay (0: none): its answer waits for the verdict.
    std::int64_t awaitsVerdictOf = 0;
    /// Why a request was refused, as /metrics counts it ("invalid", "rate_limit", ...).
    const char* refusal = nullptr;
    /// A page's answer: its Content-Type (none: plain text) and the file name of a download.
    const char* contentType = nullptr;
    std::string attachment = {};
};

/// What answering needs besides the request: a database connection, the calendar year (the
/// statistics end with the last complete year), the lock that lets one upload write at a time,
/// the limits of uploads with the client's address, how many calibrations to keep per key, and
/// whether the area statistics carry the stored calibration (the server's own replays read them
/// without).
struct ScriptContext
{
    AreaStore& store;
    int currentYear;
    std::mutex* writeLock = nullptr;
    UploadGate* uploadGate = nullptr;
    std::string clientAddress = {};
    int keep = KeptCalibrations;
    bool withCalibration = true;
    /// Where a stored upload goes for the server's replay (none: it stays pending).
    VerificationQueue* verification = nullptr;
};

/// Answers one request for `script`, the file name after /produktion/: the area names of a
/// county, an area's statistics, the stored calibration of a start year, an area's population
/// surveys, or an upload. Every
/// parameter is checked before the database is touched; a bad one gives 400 (403 for a wrong
/// key, 404 for an area or script that does not exist, 429 for an upload beyond the limits).
/// Throws only for database failures.
ScriptReply AnswerScript(std::string_view script, const QueryParams& params, const ScriptContext& context);

} // namespace ravik::server
