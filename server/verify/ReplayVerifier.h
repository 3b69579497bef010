#pragma once

#include "areadata/ServerFetch.h"
#include "store/Records.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ravik::server {

/// The hunt seed of the server's replays: its own, fixed, so that one calibration always gets
/// one fit.
constexpr std::uint64_t ReplaySeed = 5489u;

/// The server's own fit of a calibration, or why it could not be replayed.
struct ReplayedFit
{
    bool replayed = false;
    double fit = 0;
    double winterDensity = 0; ///< the replay's winter density of its last year
    std::string why;          ///< Swedish, when not replayed
    std::vector<CoursePoint> course = {}; ///< the replay year by year
};

class BaseStates;

/// Replays an uploaded calibration as the program replays one: a session started as
/// `ravik-cli` starts one, the area chosen in the menu "Område" from the server's own answers
/// (without any stored calibration), the start year chosen, the base estimation run, and then
/// the history replayed with the uploaded start density, capacity and capacity trend as the
/// estimation replays it, with the server's own hunt seed; the fit is the program's weighted
/// model fit of that replay. The state reached before the replay is kept in `bases` (shared by
/// all verifiers) for the next upload of the same area, start year and mortality settings. One
/// object is used by one thread at a time; it works in a temporary folder of its own.
class ReplayVerifier
{
public:
    /// `source` answers the program's requests for area lists and statistics (the server's own
    /// scripts, with no stored calibration in the statistics).
    ReplayVerifier(ServerGetFunction source, BaseStates& bases, std::uint64_t seed = ReplaySeed);
    /// A verifier whose long work (the base estimation of an area) ends early once `cancel` is set.
    ReplayVerifier(ServerGetFunction source, BaseStates& bases, const std::atomic<bool>& cancel,
                   std::uint64_t seed = ReplaySeed);
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    /// The fit of `values` for `key`; `position` is the area's position in its county's list.
    ReplayedFit fit(const CalibrationKey& key, int position, const Calibration& values);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace ravik::server
