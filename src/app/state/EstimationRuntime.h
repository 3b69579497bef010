#pragma once

#include <cstdint>
#include <string>

#include "core/TimerService.h"
#include "model/ModelState.h"

namespace ravik {

/// What the base estimation and the estimation keep while they run, besides the calibration
/// state that the year-data store saves: their timers, the text the base estimation writes on
/// the progress panel, and a sound population to start the next replay from after one that
/// shot the population out.
struct EstimationRuntime
{
    TimerService::Id baseTimer = -1;   // 20 ms, periodic: the base estimation's tick
    TimerService::Id sweepTimer = -1;  // 1 ms, one shot: a step of the start-year sweep
    TimerService::Id reportTimer = -1; // 1000 ms, one shot: the report after an estimation
    std::string baseProgress;          // "Behöver göra en omkalibrering av området.  " + ticks
    ModelState soundModel;             // the settled population the calibration started from
    bool haveSoundModel = false;
    /// Runs the method exactly as first written, without the mends of its faults (the predators
    /// copied into the model at import, shot-out replays kept within the estimation); ravik-cli
    /// uses it to measure what the mends change.
    bool asWritten = false;
    /// From the press of "Skatta älgstam" to its finish or "Avbryt": the replay the press itself
    /// starts belongs to the estimation as much as those its loop starts.
    bool active = false;
    /// The finish or "Avbryt" has scheduled the estimation's last replay.
    bool lastReplay = false;
    /// The wall clock when "Skatta älgstam" was pressed: the progress panel shows the real time
    /// the estimation has taken (the window may run its timers faster than real time).
    std::uint64_t startedAtMs = 0;
    /// The text of the last estimation report shown, for "Visa senaste skattning".
    std::string lastReport;
};

} // namespace ravik
