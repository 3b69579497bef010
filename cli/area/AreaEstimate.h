#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "area/AreaOptions.h"
#include "shared/CliSession.h"

namespace ravik::cli {

// The sequence a person starts by choosing an area in the menu "Område": import, start year,
// base estimation when needed, estimation and report, on the virtual clock as fast as the
// processor allows. Shared by `ravik-cli estimate` and `ravik-cli outlook --area`.

struct AreaEstimate
{
    enum class Status
    {
        Done,            // the chain ran; `failure` says whether it ended well
        ImportFailed,    // the area could not be read from the server
        NoSuchStartYear, // the options name a start year the area does not have
    };
    Status status = Status::Done;
    /// The area's name and county as imported, before the estimation could unload it.
    std::string name, countyName;
    /// The estimation's report as the person saw it; empty when none was shown.
    std::string report;
    /// What went wrong, as the person would have seen it, or nothing.
    std::optional<std::string> failure;
};

/// Chooses the area of county entry `countyEntry` and the options' position in a started area
/// session, and its start year when one is asked for, without letting the estimation chain run
/// (its timers stay pending). The message of a missing start year goes to `err`.
AreaEstimate ImportArea(CliSession& session, const AreaOptions& o, int countyEntry, std::ostream& err);

/// Chooses the area of county entry `countyEntry` and the options' position in a started area
/// session (StartAreaSession), its start year when one is asked for, and lets the estimation
/// chain run to its end. The message of a missing start year goes to `err`.
AreaEstimate ImportAndEstimate(CliSession& session, const AreaOptions& o, int countyEntry, std::ostream& err);

/// The start year chosen in the imported area's list, or empty.
std::string StartYearText(const Workspace& ws);

} // namespace ravik::cli
