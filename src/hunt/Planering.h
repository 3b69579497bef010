#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Host.h"
#include "core/RandomSource.h"
#include "hunt/HuntRules.h"
#include "hunt/HuntState.h"
#include "hunt/TargetSet.h"
#include "model/ModelState.h"

namespace ravik {

/// The state one season works on; all of it is owned by the Workspace.
struct SeasonState
{
    ModelState& model;
    HuntState& hunt;
    TargetSet& targets;
    const HuntRules& rules;
    RandomSource& random;
    Host& host;
};

/// What a season reads once at its start from the window's controls and the loaded area.
/// The cow-sparing threshold is HuntState::CowSparing.
struct SeasonSettings
{
    bool Kvotering = true;              // "Kvotering": separate quotas for bulls and females
    bool HistoricalData = false;        // "Historiska data": seasons follow the area's history
    std::int32_t StartYearIndex = 2;    // year record of the first season
    std::int32_t YearsWithHarvest = 0;  // year records of the loaded area that hold a harvest
    std::string BiodataPath;            // "Spara biodata": the log goes here; empty: no log
    /// Writes the log text (UTF-8, with its header) to the file; false when it could not. The
    /// file format belongs to the storage layer, which the caller plugs in here.
    std::function<bool(const std::string& path, const std::string& text)> saveBiodata;
};

/// How a season went.
struct SeasonOutcome
{
    bool hunted = false;         // the population was large enough to be hunted
    bool failed = false;         // an error stopped the season after its summer; it was reported
    bool biodataFailed = false;  // the log could not be written; it was reported
};

inline constexpr const char* HuntFailureMessage = "Ett fel uppstod under jakten. Avbryter.";
inline constexpr const char* BiodataWriteMessage =
    "Kan inte skriva till fil. Kontrollera om filen Biodata.csv är öppen i annat program";

/// `Planering`: one hunting year. Sets up the season (the quota from the target set, the
/// results cleared), runs the summer phase, the hunt, writes the opportunity log, and runs the
/// winter phase. `SeasonIndex` and `SeasonChances` must already be set for the season.
///
/// An arithmetic fault in the set-up or the summer phase leaves as ArithmeticFault for the
/// caller; one from the first opportunity on stops the season where it occurred, shows
/// "Ett fel uppstod under jakten. Avbryter." and keeps what was changed. When `logOut` is
/// given the log text (UTF-8, with its header) is also left there.
SeasonOutcome Planering(SeasonState& s, const SeasonSettings& settings, std::string* logOut = nullptr);

} // namespace ravik
